#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

//! Ids of running transactions start here; start times and commit ids are
//! drawn from one counter that stays below it. A version timestamp at or above
//! it therefore belongs to a running transaction, one below it is a commit id.
constexpr transaction_t TRANSACTION_ID_START = 4611686018427388000ULL; // 2^62 + 96
//! All bits set: sees every committed version, and matches no transaction.
constexpr transaction_t MAX_TRANSACTION_ID = ~transaction_t(0);
//! All bits set: no query is running.
constexpr transaction_t MAXIMUM_QUERY_ID = ~transaction_t(0);
//! The delete stamp of a row nobody deleted (2^64 - 2).
constexpr transaction_t NOT_DELETED_ID = ~transaction_t(0) - 1;

} // namespace vellum
