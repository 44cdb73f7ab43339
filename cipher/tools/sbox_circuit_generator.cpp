// Derives the gate circuits of the eight DES S-boxes that the bitsliced rounds use, and prints
// them as cipher/src/bitslice/sbox_circuits.h.
//
// Every signal is a 64-bit truth table over the six S-box inputs. An output is built by
// randomised decomposition: a target (a table and the inputs where it matters) is first looked
// up among the signals already built, then tried as one gate over them, and otherwise split.
// Three-input gates may split on two signals already built, when some pair leaves a third
// signal to build that depends on fewer inputs than the target. Otherwise the target is split
// on one input variable: one half is built first, and the other half only has to make up the
// difference, so both halves may reuse anything built so far (including the other outputs'
// gates). Many randomised runs are made per S-box and the smallest circuit is kept.
//
// Two gate sets: three-input gates (any function of three signals, one vpternlog each) and
// two-input gates (and, or, xor, and-not). Inverted signals cost nothing: a gate absorbs an
// inverted operand into its function, and an inverted output is absorbed by the key (see
// kTernaryInvertedOutputs in the generated header).
//
// Usage: sbox_circuit_generator [ternary-runs [binary-runs]] > cipher/src/bitslice/sbox_circuits.h
// (the defaults, 1000 and 20000, made the committed file; about half an hour on one core).

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "../src/des_fips_tables.h"

namespace {

using Table = std::uint64_t;

constexpr int kInputs = 6;
constexpr int kOutputs = 4;
constexpr Table kAll = ~Table{0};

// Input variable i is S-box input bit i+1; bit 1 is the most significant of the 6-bit index.
constexpr Table VariableTable(int i) {
    Table t = 0;
    for (int x = 0; x < 64; ++x) {
        if ((x >> (5 - i)) & 1) {
            t |= Table{1} << x;
        }
    }
    return t;
}

// Output j is bit j+1 of the S-box value, bit 1 the most significant.
Table OutputTable(int box, int j) {
    Table t = 0;
    for (int x = 0; x < 64; ++x) {
        const int row = ((x >> 4) & 2) | (x & 1);
        const int column = (x >> 1) & 15;
        if ((ruvo::cipher::fips::kSBoxes[box][row * 16 + column] >> (3 - j)) & 1) {
            t |= Table{1} << x;
        }
    }
    return t;
}

enum class GateSet { Ternary, Binary };
enum class BinaryOp { And, AndNot, Or, Xor };  // AndNot(a, b) is ~a & b

struct Gate {
    std::array<int, 3> operands{};  // signal numbers; Binary gates use the first two
    std::uint8_t function = 0;      // Ternary: bit (a << 2 | b << 1 | c) of the result
    BinaryOp op = BinaryOp::And;
};

// A signal, possibly inverted; signal -1 is the constant zero.
struct Literal {
    int signal = -1;
    bool inverted = false;
};

struct Circuit {
    std::vector<Table> signals;  // the six inputs, then one per gate
    std::vector<Gate> gates;
    std::array<Literal, kOutputs> outputs{};

    Table Value(Literal l) const {
        const Table t = l.signal < 0 ? 0 : signals[l.signal];
        return l.inverted ? ~t : t;
    }
};

bool Constant(Table f, Table care, bool& value) {
    if ((f & care) == 0) {
        value = false;
        return true;
    }
    if ((~f & care) == 0) {
        value = true;
        return true;
    }
    return false;
}

// The variables that f depends on where care is set.
std::vector<int> Support(Table f, Table care) {
    std::vector<int> result;
    for (int i = 0; i < kInputs; ++i) {
        const int distance = 1 << (5 - i);
        const Table low = ~VariableTable(i);
        const Table both = care & (care >> distance) & low;
        if ((((f >> distance) ^ f) & both) != 0) {
            result.push_back(i);
        }
    }
    return result;
}

// The function of three signals that agrees with f where care is set, if there is one.
std::optional<std::uint8_t> TernaryFit(Table a, Table b, Table c, Table f, Table care) {
    std::uint8_t function = 0;
    for (int m = 0; m < 8; ++m) {
        const Table cell = ((m & 4) ? a : ~a) & ((m & 2) ? b : ~b) & ((m & 1) ? c : ~c) & care;
        const Table on = cell & f;
        if (on != 0 && (cell & ~f) != 0) {
            return std::nullopt;
        }
        if (on != 0) {
            function |= static_cast<std::uint8_t>(1 << m);
        }
    }
    return function;
}

// The values (0, 1 or -1 for free) that f takes in the four cells of two signals.
std::optional<std::array<int, 4>> BinaryCells(Table a, Table b, Table f, Table care) {
    std::array<int, 4> cells{};
    for (int m = 0; m < 4; ++m) {
        const Table cell = ((m & 2) ? a : ~a) & ((m & 1) ? b : ~b) & care;
        const bool on = (cell & f) != 0;
        const bool off = (cell & ~f) != 0;
        if (on && off) {
            return std::nullopt;
        }
        cells[m] = on ? 1 : off ? 0 : -1;
    }
    return cells;
}

class Synthesizer {
public:
    Synthesizer(GateSet set, std::mt19937& random) : set_(set), random_(random) {
        for (int i = 0; i < kInputs; ++i) {
            circuit_.signals.push_back(VariableTable(i));
        }
    }

    Circuit Build(int box) {
        std::array<int, kOutputs> order = {0, 1, 2, 3};
        std::shuffle(order.begin(), order.end(), random_);
        for (const int j : order) {
            circuit_.outputs[j] = Synthesize(OutputTable(box, j), kAll);
        }
        return circuit_;
    }

private:
    // A literal already built that agrees with f where care is set.
    std::optional<Literal> Existing(Table f, Table care) const {
        bool value = false;
        if (care == 0 || Constant(f, care, value)) {
            return Literal{-1, value};
        }
        for (int s = 0; s < static_cast<int>(circuit_.signals.size()); ++s) {
            const Table d = (circuit_.signals[s] ^ f) & care;
            if (d == 0) {
                return Literal{s, false};
            }
            if (d == care) {
                return Literal{s, true};
            }
        }
        return std::nullopt;
    }

    // One new gate over signals already built that agrees with f where care is set.
    std::optional<Literal> OneGate(Table f, Table care) {
        const auto& s = circuit_.signals;
        const int n = static_cast<int>(s.size());
        if (set_ == GateSet::Ternary) {
            for (int a = 0; a < n; ++a) {
                for (int b = a + 1; b < n; ++b) {
                    for (int c = b + 1; c < n; ++c) {
                        if (TernaryFit(s[a], s[b], s[c], f, care)) {
                            return Make({a, b, c}, f, care);
                        }
                    }
                }
            }
            return std::nullopt;
        }
        for (int a = 0; a < n; ++a) {
            for (int b = a + 1; b < n; ++b) {
                if (BinaryCells(s[a], s[b], f, care)) {
                    return Make({a, b, -1}, f, care);
                }
            }
        }
        return std::nullopt;
    }

    std::optional<Literal> Cheap(Table f, Table care) {
        if (auto l = Existing(f, care)) {
            return l;
        }
        return OneGate(f, care);
    }

    // A gate over the given signals (or a literal, where one suffices) that agrees with f
    // where care is set; the caller guarantees that one exists.
    Literal Make(std::array<int, 3> operands, Table f, Table care) {
        if (auto l = Existing(f, care)) {
            return *l;
        }
        const auto value = [this](int signal) { return signal < 0 ? 0 : circuit_.signals[signal]; };
        Gate gate;
        gate.operands = operands;
        Table result = 0;
        bool inverted = false;
        if (set_ == GateSet::Ternary) {
            for (int& o : gate.operands) {
                if (o < 0) {
                    o = operands[0] >= 0 ? operands[0] : 0;
                }
            }
            const Table a = value(gate.operands[0]);
            const Table b = value(gate.operands[1]);
            const Table c = value(gate.operands[2]);
            const auto function = TernaryFit(a, b, c, f, care);
            if (!function) {
                std::fprintf(stderr, "internal error: no ternary fit\n");
                std::exit(1);
            }
            gate.function = *function;
            for (int m = 0; m < 8; ++m) {
                if ((gate.function >> m) & 1) {
                    result |= ((m & 4) ? a : ~a) & ((m & 2) ? b : ~b) & ((m & 1) ? c : ~c);
                }
            }
        } else {
            const Table a = value(operands[0]);
            const Table b = value(operands[1]);
            const auto cells = BinaryCells(a, b, f, care);
            if (!cells) {
                std::fprintf(stderr, "internal error: no binary fit\n");
                std::exit(1);
            }
            // ((a ^ ia) & (b ^ ib)) ^ q, or a ^ b ^ q: the first form that fits.
            const auto fits = [&](auto table) {
                for (int m = 0; m < 4; ++m) {
                    if ((*cells)[m] >= 0 && (*cells)[m] != table((m >> 1) & 1, m & 1)) {
                        return false;
                    }
                }
                return true;
            };
            bool found = false;
            for (int form = 0; form < 10 && !found; ++form) {
                const int q = form & 1;
                if (form >= 8) {
                    if (fits([q](int x, int y) { return x ^ y ^ q; })) {
                        gate.op = BinaryOp::Xor;
                        result = a ^ b;
                        inverted = q != 0;
                        found = true;
                    }
                    continue;
                }
                const int ia = (form >> 2) & 1;
                const int ib = (form >> 1) & 1;
                if (!fits([=](int x, int y) { return ((x ^ ia) & (y ^ ib)) ^ q; })) {
                    continue;
                }
                found = true;
                if (ia == 0 && ib == 0) {
                    gate.op = BinaryOp::And;
                    result = a & b;
                    inverted = q != 0;
                } else if (ia == 1 && ib == 0) {
                    gate.op = BinaryOp::AndNot;
                    result = ~a & b;
                    inverted = q != 0;
                } else if (ia == 0) {
                    gate.op = BinaryOp::AndNot;
                    std::swap(gate.operands[0], gate.operands[1]);
                    result = a & ~b;
                    inverted = q != 0;
                } else {
                    gate.op = BinaryOp::Or;
                    result = a | b;
                    inverted = q == 0;
                }
            }
            if (!found) {
                std::fprintf(stderr, "internal error: no binary form\n");
                std::exit(1);
            }
        }
        circuit_.gates.push_back(gate);
        circuit_.signals.push_back(result);
        return Literal{static_cast<int>(circuit_.signals.size()) - 1, inverted};
    }

    // f = gate(s1, s2, c) over two signals already built and a new one, c, that only has to
    // tell f's values apart inside the cells of s1 and s2 (either way round in each cell).
    // Chooses the pair that leaves c depending on the fewest inputs.
    struct PairSplit {
        int s1 = -1;
        int s2 = -1;
        Table target = 0;
        Table care = 0;
        std::size_t support = kInputs + 1;
    };

    PairSplit BestPairSplit(Table f, Table care) {
        PairSplit best;
        const auto& sig = circuit_.signals;
        const int n = static_cast<int>(sig.size());
        int ties = 0;
        for (int a = 0; a < n; ++a) {
            for (int b = a + 1; b < n; ++b) {
                Table cells[4];
                Table cCare = 0;
                int open = 0;
                Table openCells[4];
                for (int m = 0; m < 4; ++m) {
                    cells[m] = ((m & 2) ? sig[a] : ~sig[a]) & ((m & 1) ? sig[b] : ~sig[b]) & care;
                    bool unused = false;
                    if (cells[m] != 0 && !Constant(f, cells[m], unused)) {
                        openCells[open++] = cells[m];
                        cCare |= cells[m];
                    }
                }
                if (open == 0) {
                    continue;
                }
                // Polarity of the first open cell is free; try the others both ways.
                for (int polarity = 0; polarity < (1 << (open - 1)); ++polarity) {
                    Table target = f;
                    for (int k = 1; k < open; ++k) {
                        if ((polarity >> (k - 1)) & 1) {
                            target ^= openCells[k];
                        }
                    }
                    const std::size_t size = Support(target, cCare).size();
                    if (size < best.support ||
                        (size == best.support && random_() % static_cast<unsigned>(++ties) == 0)) {
                        if (size < best.support) {
                            ties = 1;
                        }
                        best = {a, b, target, cCare, size};
                    }
                }
            }
        }
        return best;
    }

    Literal Synthesize(Table f, Table care) {
        if (auto l = Cheap(f, care)) {
            return *l;
        }
        const auto support = Support(f, care);
        // Three-input gates can take two signals already built as selectors; two-input gates
        // cannot.
        if (set_ == GateSet::Ternary) {
            const PairSplit split = BestPairSplit(f, care);
            if (split.support < support.size()) {
                const Literal c = Synthesize(split.target, split.care);
                return Make({split.s1, split.s2, c.signal}, f, care);
            }
        }
        const int v = support[random_() % support.size()];
        const Table variable = VariableTable(v);
        // The half built first is chosen at random; the other half makes up the difference.
        const bool firstHalfHigh = random_() & 1;
        const Table first = care & (firstHalfHigh ? variable : ~variable);
        const Table rest = care & ~first;
        const Literal a = Synthesize(f, first);
        const Table av = circuit_.Value(a);
        return set_ == GateSet::Ternary ? CompleteTernary(f, care, v, a, av, rest)
                                        : CompleteBinary(f, care, v, firstHalfHigh, a, av, rest);
    }

    // f = gate(v, a, b): where a cannot tell f's values apart on the rest, b has to.
    Literal CompleteTernary(Table f, Table care, int v, Literal a, Table av, Table rest) {
        bool unused = false;
        const Table r0 = rest & ~av;
        const Table r1 = rest & av;
        const Table bCare = (Constant(f, r0, unused) ? 0 : r0) | (Constant(f, r1, unused) ? 0 : r1);
        const std::array<Table, 2> options = {f, f ^ av};
        std::optional<Literal> b;
        for (const Table option : options) {
            if (!b) {
                b = Existing(option, bCare);
            }
        }
        for (const Table option : options) {
            if (!b) {
                b = OneGate(option, bCare);
            }
        }
        if (!b) {
            b = Synthesize(options[random_() & 1], bCare);
        }
        return Make({v, a.signal, b->signal}, f, care);
    }

    // f = a xor (u and g), a or (u and g), or a and not (u and not g), where u is v or not v
    // and is set exactly on the rest.
    Literal CompleteBinary(Table f, Table care, int v, bool firstHalfHigh, Literal a, Table av,
                           Table rest) {
        const Table u = firstHalfHigh ? ~VariableTable(v) : VariableTable(v);
        struct Option {
            int form;  // 0 xor, 1 or, 2 and-not
            Table target;
            Table care;
        };
        std::vector<Option> options = {{0, f ^ av, rest}};
        if ((av & ~f & rest) == 0) {
            options.push_back({1, f, rest & ~av});
        }
        if ((~av & f & rest) == 0) {
            options.push_back({2, f, rest & av});
        }
        std::optional<Literal> g;
        Option chosen = options[0];
        for (const auto& o : options) {
            if (!g && (g = Existing(o.target, o.care))) {
                chosen = o;
            }
        }
        for (const auto& o : options) {
            if (!g && (g = OneGate(o.target, o.care))) {
                chosen = o;
            }
        }
        if (!g) {
            chosen = options[random_() % options.size()];
            g = Synthesize(chosen.target, chosen.care);
        }
        const Table gv = circuit_.Value(*g);
        const Table h = chosen.form == 2 ? (u & ~gv) : (u & gv);
        const Literal hl = Make({v, g->signal, -1}, h, kAll);
        return Make({a.signal, hl.signal, -1}, f, care);
    }

    GateSet set_;
    std::mt19937& random_;
    Circuit circuit_;
};

bool Verify(const Circuit& c, int box) {
    for (int j = 0; j < kOutputs; ++j) {
        if (c.Value(c.outputs[j]) != OutputTable(box, j)) {
            return false;
        }
    }
    return true;
}

std::string Name(int signal) {
    std::string name(1, signal < kInputs ? 'x' : 'g');
    name += std::to_string(signal < kInputs ? signal : signal - kInputs);
    return name;
}

// The same function with its operands listed in another order: operand k of the result is
// operand order[k] of the gate.
std::uint8_t ReorderFunction(std::uint8_t function, const std::array<int, 3>& order) {
    std::uint8_t result = 0;
    for (int m = 0; m < 8; ++m) {
        const int v[3] = {(m >> 2) & 1, (m >> 1) & 1, m & 1};
        int original = 0;
        for (int k = 0; k < 3; ++k) {
            original |= v[k] << (2 - order[k]);
        }
        if ((function >> original) & 1) {
            result |= static_cast<std::uint8_t>(1 << m);
        }
    }
    return result;
}

void Print(const Circuit& c, GateSet set, int box) {
    const int gates = static_cast<int>(c.gates.size());
    const int arity = set == GateSet::Ternary ? 3 : 2;
    // Position of each signal's last use, counting an output's xor into its slice as a use
    // right after the last gate that reads the output signal (or the gate that makes it).
    std::vector<int> lastUse(c.signals.size(), -1);
    for (int i = 0; i < gates; ++i) {
        for (int k = 0; k < arity; ++k) {
            lastUse[c.gates[i].operands[k]] = i;
        }
    }
    std::vector<std::vector<int>> outputsAfter(gates);
    for (int j = 0; j < kOutputs; ++j) {
        const int signal = c.outputs[j].signal;
        outputsAfter[std::max(lastUse[signal], signal - kInputs)].push_back(j);
    }
    const char* prefix = set == GateSet::Ternary ? "Ternary" : "Binary";
    std::printf("// S%d: %d gates.\n", box + 1, gates);
    std::printf("template <typename V, typename Y>\n");
    std::printf(
        "RUVO_BITSLICE_INLINE void %sSbox%d(V x0, V x1, V x2, V x3, V x4, V x5, Y&& y0, Y&& y1, "
        "Y&& y2, Y&& y3) {\n",
        prefix, box + 1);
    for (int i = 0; i < gates; ++i) {
        Gate g = c.gates[i];
        const std::string name = Name(i + kInputs);
        // The instructions overwrite their first operand: put one that dies here first, so
        // that no copy is needed to keep it.
        const auto dies = [&](int signal) {
            if (lastUse[signal] != i) {
                return false;
            }
            for (const int j : outputsAfter[i]) {
                if (c.outputs[j].signal == signal) {
                    return false;
                }
            }
            return true;
        };
        const bool commutative = set == GateSet::Ternary || g.op != BinaryOp::AndNot;
        for (int k = 1; k < arity && commutative && !dies(g.operands[0]); ++k) {
            if (dies(g.operands[k])) {
                std::array<int, 3> order = {k, 0, 0};
                for (int o = 0, n = 1; o < 3; ++o) {
                    if (o != k) {
                        order[n++] = o;
                    }
                }
                if (set == GateSet::Ternary) {
                    g.function = ReorderFunction(g.function, order);
                }
                g.operands = {g.operands[order[0]], g.operands[order[1]], g.operands[order[2]]};
            }
        }
        if (set == GateSet::Ternary) {
            std::printf("    const V %s = Ternary<0x%02X>(%s, %s, %s);\n", name.c_str(), g.function,
                        Name(g.operands[0]).c_str(), Name(g.operands[1]).c_str(),
                        Name(g.operands[2]).c_str());
        } else if (g.op == BinaryOp::AndNot) {
            std::printf("    const V %s = AndNot(%s, %s);\n", name.c_str(),
                        Name(g.operands[0]).c_str(), Name(g.operands[1]).c_str());
        } else {
            const char* infix = g.op == BinaryOp::And ? "&" : g.op == BinaryOp::Or ? "|" : "^";
            std::printf("    const V %s = %s %s %s;\n", name.c_str(), Name(g.operands[0]).c_str(),
                        infix, Name(g.operands[1]).c_str());
        }
        for (const int j : outputsAfter[i]) {
            std::printf("    y%d ^= %s;\n", j, Name(c.outputs[j].signal).c_str());
        }
    }
    std::printf("}\n\n");
}

}  // namespace

int main(int argc, char** argv) {
    // Three-input runs are slower (each tries every pair of signals as selectors).
    const int ternaryRuns = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int binaryRuns = argc > 2 ? std::atoi(argv[2]) : 20000;
    std::printf(
        "// Generated by cipher/tools/sbox_circuit_generator.cpp %d %d (runs per S-box with\n"
        "// three-input and with two-input gates); do not edit.\n"
        "// S-box input x0 is the first of the six bits (the row's high bit), output y0 the\n"
        "// first of the four (the value's most significant bit). Each output is xor-ed into its\n"
        "// yj (a slice, or a stand-in for one that adds more to it) as soon as it is ready.\n\n"
        "#pragma once\n\n#include <cstdint>\n\n"
        "#if defined(__GNUC__)\n"
        "#define RUVO_BITSLICE_INLINE inline __attribute__((always_inline))\n"
        "#else\n"
        "#define RUVO_BITSLICE_INLINE inline\n"
        "#endif\n\n"
        "// clang-format off\n"
        "namespace ruvo::cipher::bitslice {\n\n",
        ternaryRuns, binaryRuns);
    for (const GateSet set : {GateSet::Ternary, GateSet::Binary}) {
        std::array<std::uint8_t, 8> inverted{};
        std::size_t total = 0;
        for (int box = 0; box < 8; ++box) {
            std::mt19937 random(static_cast<std::uint32_t>(box + 1));
            std::optional<Circuit> best;
            const int runs = set == GateSet::Ternary ? ternaryRuns : binaryRuns;
            for (int run = 0; run < runs; ++run) {
                Synthesizer synthesizer(set, random);
                Circuit c = synthesizer.Build(box);
                if (!Verify(c, box)) {
                    std::fprintf(stderr, "internal error: S%d does not verify\n", box + 1);
                    return 1;
                }
                if (!best || c.gates.size() < best->gates.size()) {
                    best = std::move(c);
                }
            }
            for (int j = 0; j < kOutputs; ++j) {
                if (best->outputs[j].inverted) {
                    inverted[box] |= static_cast<std::uint8_t>(1 << j);
                }
            }
            total += best->gates.size();
            std::fprintf(stderr, "%s S%d: %zu gates\n",
                         set == GateSet::Ternary ? "ternary" : "binary", box + 1,
                         best->gates.size());
            Print(*best, set, box);
        }
        std::printf("// Bit j set: output j of that S-box comes out inverted (%zu gates in all).\n",
                    total);
        std::printf("inline constexpr std::uint8_t k%sInvertedOutputs[8] = {",
                    set == GateSet::Ternary ? "Ternary" : "Binary");
        for (int box = 0; box < 8; ++box) {
            std::printf("%s0x%X", box ? ", " : "", inverted[box]);
        }
        std::printf("};\n\n");
    }
    std::printf("}  // namespace ruvo::cipher::bitslice\n// clang-format on\n");
    return 0;
}
