// Byte storage where the system offers no large pages to an ordinary user (the Windows build:
// its large pages need a privilege that users are not given): the free store, as for any other
// buffer.
#include <new>

#include "ruvo/bytes.h"

namespace ruvo::detail {

void* AllocateByteStorage(std::size_t size) {
    return ::operator new(size);
}

void FreeByteStorage(void* storage, std::size_t /*size*/) noexcept {
    ::operator delete(storage);
}

}  // namespace ruvo::detail
