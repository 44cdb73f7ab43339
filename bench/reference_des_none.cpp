// A build without OpenSSL (Windows) measures Ruvo's own runs alone.
#include "reference_des.h"

namespace ruvo::bench {

void RegisterReferenceDes(std::int64_t, cipher::Direction) {}

}  // namespace ruvo::bench
