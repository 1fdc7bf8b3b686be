#pragma once

#include <cstdint>

namespace vellum {

//! What a checkpoint may assume about running transactions: a CONCURRENT_CHECKPOINT runs while
//! transactions may still need older versions; VACUUM_ONLY compacts an in-memory database whose
//! compression is off.
enum class CheckpointType : uint32_t { FULL_CHECKPOINT = 0, CONCURRENT_CHECKPOINT = 1, VACUUM_ONLY = 2 };

//! Whether a checkpoint removes the write-ahead log even when it had nothing to write.
enum class CheckpointWALAction : uint32_t { DELETE_WAL = 0, DONT_DELETE_WAL = 1 };

//! Whether a checkpoint runs only when there is something to write.
enum class CheckpointAction : uint32_t { CHECKPOINT_IF_REQUIRED = 0, ALWAYS_CHECKPOINT = 1 };

//! The options of one checkpoint request; all zero (delete the log, only if required, full)
//! when a database is closed.
struct CheckpointOptions {
	CheckpointWALAction wal_action = CheckpointWALAction::DELETE_WAL;
	CheckpointAction action = CheckpointAction::CHECKPOINT_IF_REQUIRED;
	CheckpointType type = CheckpointType::FULL_CHECKPOINT;
};

} // namespace vellum
