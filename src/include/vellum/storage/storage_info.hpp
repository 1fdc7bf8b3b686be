#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

//! The id of a block: blocks of a database file count from 0, in-memory buffers take ids from
//! FIRST_TRANSIENT_BLOCK_ID upward.
using block_id_t = int64_t;

//! No block.
static constexpr block_id_t INVALID_BLOCK = -1;
//! The first id above every block of a database file (2^62 + 96); ids from here upward are
//! transient: the block lives in memory and, when it must survive eviction, in temporary storage.
static constexpr block_id_t FIRST_TRANSIENT_BLOCK_ID = 4611686018427388000LL;
//! The default size of one block allocation, header included.
static constexpr idx_t DEFAULT_BLOCK_ALLOC_SIZE = 262144;
//! The default block header: the checksum.
static constexpr idx_t DEFAULT_BLOCK_HEADER_SIZE = 8;

} // namespace vellum
