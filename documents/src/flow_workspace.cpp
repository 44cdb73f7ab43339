#include "flow_workspace.h"

#include "ruvo/bytes.h"

namespace ruvo::documents {

ReusableBuffer::~ReusableBuffer() {
    Release();
}

void ReusableBuffer::Release() noexcept {
    if (storage_ != nullptr) {
        ruvo::detail::FreeByteStorage(storage_, capacity_);
        storage_ = nullptr;
        capacity_ = 0;
    }
}

std::span<std::uint8_t> ReusableBuffer::Take(std::size_t size) {
    if (size > capacity_) {
        // The old content is never needed again, so it is not carried over.
        Release();
        storage_ = static_cast<std::uint8_t*>(ruvo::detail::AllocateByteStorage(size));
        capacity_ = size;
    }
    return {storage_, size};
}

}  // namespace ruvo::documents
