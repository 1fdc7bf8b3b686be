#include "vellum/main/chunk_scan_state.hpp"

#include "vellum/common/exception.hpp"

namespace vellum {

ChunkScanState::ChunkScanState() : offset(0), finished(false) {}

ChunkScanState::~ChunkScanState() = default;

idx_t ChunkScanState::CurrentOffset() const {
	return offset;
}

void ChunkScanState::IncreaseOffset(idx_t increment, bool unsafe) {
	offset += increment;
}

bool ChunkScanState::Finished() const {
	return finished;
}

bool ChunkScanState::ChunkIsEmpty() const {
	return !current_chunk || current_chunk->RowCount() == 0;
}

bool ChunkScanState::ScanStarted() const {
	return !ChunkIsEmpty();
}

DataChunk &ChunkScanState::CurrentChunk() {
	if (!current_chunk) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	return *current_chunk;
}

idx_t ChunkScanState::RemainingInChunk() const {
	if (ChunkIsEmpty()) {
		return 0;
	}
	D_ASSERT(current_chunk->RowCount() >= offset);
	return current_chunk->RowCount() - offset;
}

} // namespace vellum
