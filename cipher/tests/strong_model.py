#!/usr/bin/python3
"""A model of Ruvo's strong format written from docs/format.md alone, with PyNaCl (python3-nacl)
for the primitives and hashlib for BLAKE2b and SHA-256. It shares no code with Ruvo: the tests
check Ruvo's bytes against it both ways.

    strong_model.py vectors                      prints cipher/tests/strong.vec
    strong_model.py encrypt PASSWORD IN OUT      writes a file with fresh random keys
    strong_model.py decrypt PASSWORD IN OUT      reads one; exit 3 with the outcome's name on failure
    strong_model.py interop RUVO-TOOL            files both ways between the model and Ruvo

PASSWORD is given as hex of its bytes, so that any bytes pass through a command line.
"""
import hashlib
import os
import sys

import nacl.bindings as sodium
from nacl.exceptions import CryptoError

MAGIC = bytes([0x89, 0x52, 0x55, 0x56, 0x4F, 0x0D, 0x0A, 0x1A])
CHUNK = 1 << 22
TAG = 16
PREAMBLE = 140
KIB = 1024


class Refused(Exception):
    """A file the model will not open; the argument names the outcome."""


def password_key(password, salt, memory_kib, passes):
    return sodium.crypto_pwhash_alg(32, password, salt, passes, memory_kib * KIB,
                                    sodium.crypto_pwhash_ALG_ARGON2ID13)


def split_commitment(file_key, header):
    out = hashlib.blake2b(b"ruvo-strong/v1/payload" + header, digest_size=64, key=file_key).digest()
    return out[:32], out[32:]


def chunk_nonce(index, last):
    return index.to_bytes(11, "big") + (b"\x01" if last else b"\x00")


def write(password, document, salt, file_key, wrap_nonce, memory_kib=262144, passes=3):
    header = (MAGIC + bytes([1, 0, 22, 1]) + memory_kib.to_bytes(4, "little")
              + passes.to_bytes(4, "little") + salt + wrap_nonce)
    assert len(header) == 60
    sealed = sodium.crypto_aead_xchacha20poly1305_ietf_encrypt(
        file_key, header, wrap_nonce, password_key(password, salt, memory_kib, passes))
    payload_key, commitment = split_commitment(file_key, header)
    pieces = [document[i:i + CHUNK] for i in range(0, len(document), CHUNK)] or [b""]
    out = [header, sealed, commitment]
    for index, piece in enumerate(pieces):
        nonce = chunk_nonce(index, index == len(pieces) - 1)
        out.append(sodium.crypto_aead_chacha20poly1305_ietf_encrypt(piece, None, nonce, payload_key))
    return b"".join(out)


def read(password, data):
    if data[:8] != MAGIC:
        raise Refused("not-strong")
    if len(data) < PREAMBLE:
        raise Refused("incomplete")
    header = data[:60]
    version, flags, log2_chunk, kdf = header[8:12]
    if version > 1:
        raise Refused("newer")
    if version != 1 or flags != 0 or log2_chunk != 22 or kdf != 1:
        raise Refused("damaged")
    memory_kib = int.from_bytes(header[12:16], "little")
    passes = int.from_bytes(header[16:20], "little")
    if not (8192 <= memory_kib <= 1048576 and 1 <= passes <= 10
            and memory_kib * passes <= 2 * 1048576):
        raise Refused("damaged")
    key = password_key(password, header[20:36], memory_kib, passes)
    try:
        file_key = sodium.crypto_aead_xchacha20poly1305_ietf_decrypt(
            data[60:108], header, header[36:60], key)
    except CryptoError:
        raise Refused("wrong-password")
    payload_key, commitment = split_commitment(file_key, header)
    if commitment != data[108:140]:
        raise Refused("damaged")
    out = []
    offset = PREAMBLE
    index = 0
    while True:
        stored = data[offset:offset + CHUNK + TAG]
        if len(stored) < TAG:
            raise Refused("incomplete")
        is_final_piece = offset + len(stored) == len(data)
        for last in ((True, False) if is_final_piece else (False, True)):
            try:
                plain = sodium.crypto_aead_chacha20poly1305_ietf_decrypt(
                    stored, None, chunk_nonce(index, last), payload_key)
                break
            except CryptoError:
                plain = None
        if plain is None:
            raise Refused("damaged-at-%d" % offset)
        if last and not is_final_piece:
            raise Refused("damaged")
        if not last and is_final_piece:
            raise Refused("incomplete")
        out.append(plain)
        offset += len(stored)
        index += 1
        if last:
            return b"".join(out)


def pattern(length):
    """The documents of the long vectors: byte i is (i * 131 + i // 65536) mod 256."""
    return bytes((i * 131 + (i >> 16)) & 0xFF for i in range(length))


def counting(start, length):
    return bytes(range(start, start + length))


def vectors():
    salt, file_key, wrap_nonce = counting(0x00, 16), counting(0x20, 32), counting(0x40, 24)
    chinese = "密码".encode()
    full_width = "ｐａｓｓ１２３".encode()  # its NFKC form is "pass123"
    rows = [
        ("The first vector of docs/format.md.", chinese, b"hello", 8192, 1),
        ("An empty document: one empty last chunk.", b"pass123", b"", 8192, 1),
        ("One byte.", b"pass123", b"\x00", 8192, 2),
        ("The written parameters: 256 MiB, three passes.", chinese,
         "报表内容\n".encode(), 262144, 3),
        ("A password of full-width characters as typed (not normalised: the bytes are the key).",
         full_width, b"abc", 8192, 1),
        ("4 MiB - 1: one last chunk.", b"pass123", ("pattern", CHUNK - 1), 8192, 1),
        ("4 MiB exactly: still one last chunk.", b"pass123", ("pattern", CHUNK), 8192, 1),
        ("4 MiB + 1: a full chunk, then a last chunk of one byte.", b"pass123",
         ("pattern", CHUNK + 1), 8192, 1),
    ]
    print("# Ruvo's strong format: known answers written by strong_model.py (docs/format.md).")
    print("# Fields: password  salt  file-key  wrap-nonce  memory-KiB  passes  document  file")
    print("# (hex; \"-\" is empty). A long document is \"pattern:LENGTH\" (strong_model.pattern) and")
    print("# its file \"LENGTH:SHA256\".")
    for comment, password, document, memory_kib, passes in rows:
        if isinstance(document, tuple):
            plain = pattern(document[1])
            doc_field = "pattern:%d" % document[1]
        else:
            plain = document
            doc_field = plain.hex().upper() or "-"
        written = write(password, plain, salt, file_key, wrap_nonce, memory_kib, passes)
        assert read(password, written) == plain
        if isinstance(document, tuple):
            file_field = "%d:%s" % (len(written), hashlib.sha256(written).hexdigest().upper())
        else:
            file_field = written.hex().upper()
        print()
        print("# " + comment)
        print(" ".join([password.hex().upper(), salt.hex().upper(), file_key.hex().upper(),
                        wrap_nonce.hex().upper(), "%08X" % memory_kib, "%08X" % passes,
                        doc_field, file_field]))


def interop(tool):
    """Documents go from the model to Ruvo and back, each with fresh random keys, under a Chinese
    password with full-width digits (as typed: the front ends normalise, not the format)."""
    import subprocess
    import tempfile
    password = "密码１２３".encode()
    documents = [b"", "报表内容".encode(), os.urandom(CHUNK + 3)]
    with tempfile.TemporaryDirectory() as folder:
        def path(name):
            return os.path.join(folder, name)

        def ruvo(command, source, target):
            return subprocess.run([tool, command, password.hex(), source, target],
                                  capture_output=True, check=False).returncode

        for number, document in enumerate(documents):
            with open(path("doc"), "wb") as f:
                f.write(document)
            # The model writes, Ruvo reads.
            with open(path("model-file"), "wb") as f:
                f.write(write(password, document, os.urandom(16), os.urandom(32), os.urandom(24)))
            if ruvo("decrypt", path("model-file"), path("ruvo-doc")) != 0:
                print("document %d: Ruvo refused the model's file" % number)
                return 1
            with open(path("ruvo-doc"), "rb") as f:
                if f.read() != document:
                    print("document %d: Ruvo read the model's file wrong" % number)
                    return 1
            # Ruvo writes, the model reads; a wrong password is refused as such.
            if ruvo("encrypt", path("doc"), path("ruvo-file")) != 0:
                print("document %d: Ruvo did not write" % number)
                return 1
            with open(path("ruvo-file"), "rb") as f:
                written = f.read()
            if read(password, written) != document:
                print("document %d: the model read Ruvo's file wrong" % number)
                return 1
            try:
                read(b"wrong", written)
                print("document %d: a wrong password opened Ruvo's file" % number)
                return 1
            except Refused as refused:
                if refused.args[0] != "wrong-password":
                    print("document %d: a wrong password gave %s" % (number, refused.args[0]))
                    return 1
    print("%d documents both ways" % len(documents))
    return 0


def interop_cli(tool):
    """Documents go from the model to the command-line tool and back, as a user would pass them:
    Chinese names, a Chinese password with full-width digits typed into a password file that ends
    in CR LF. The format keys with the password's NFKC form, which the model takes here."""
    import subprocess
    import tempfile
    import unicodedata
    typed = "密码１２３"
    password = unicodedata.normalize("NFKC", typed).encode()
    documents = [b"", "报表内容".encode(), os.urandom(2 * CHUNK + 5)]
    with tempfile.TemporaryDirectory() as folder:
        def path(name):
            return os.path.join(folder, name)

        with open(path("密码.txt"), "wb") as f:
            f.write(typed.encode() + b"\r\n")

        def ruvo(*arguments):
            return subprocess.run([tool, *arguments, "--password-file", path("密码.txt"),
                                   "--quiet"], capture_output=True, check=False).returncode

        for number, document in enumerate(documents):
            # The model writes, the tool reads.
            with open(path("报表%d-加密-.bin" % number), "wb") as f:
                f.write(write(password, document, os.urandom(16), os.urandom(32), os.urandom(24)))
            if ruvo("decrypt", path("报表%d-加密-.bin" % number)) != 0:
                print("document %d: the tool refused the model's file" % number)
                return 1
            with open(path("报表%d_解密_.bin" % number), "rb") as f:
                if f.read() != document:
                    print("document %d: the tool read the model's file wrong" % number)
                    return 1
            # The tool writes, the model reads.
            with open(path("文档%d.bin" % number), "wb") as f:
                f.write(document)
            if ruvo("encrypt", "--strong", path("文档%d.bin" % number)) != 0:
                print("document %d: the tool did not write" % number)
                return 1
            with open(path("文档%d-加密-.bin" % number), "rb") as f:
                if read(password, f.read()) != document:
                    print("document %d: the model read the tool's file wrong" % number)
                    return 1
    print("%d documents both ways through the command-line tool" % len(documents))
    return 0


def main(argv):
    if argv[1:2] == ["vectors"]:
        vectors()
        return 0
    if len(argv) == 3 and argv[1] == "interop":
        return interop(argv[2])
    if len(argv) == 3 and argv[1] == "interop-cli":
        return interop_cli(argv[2])
    if len(argv) == 5 and argv[1] in ("encrypt", "decrypt"):
        password = bytes.fromhex(argv[2])
        with open(argv[3], "rb") as f:
            data = f.read()
        if argv[1] == "encrypt":
            out = write(password, data, os.urandom(16), os.urandom(32), os.urandom(24))
        else:
            try:
                out = read(password, data)
            except Refused as refused:
                print(refused.args[0])
                return 3
        with open(argv[4], "wb") as f:
            f.write(out)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
