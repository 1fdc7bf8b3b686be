#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

//! Fills the buffer with bytes from the operating system's random source (getrandom), fit for
//! keys, salts and nonces. IOException when the source fails.
void FillSecureRandom(data_ptr_t data, idx_t len);

} // namespace vellum
