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
