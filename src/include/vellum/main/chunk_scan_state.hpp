#pragma once

#include "vellum/common/error_data.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {

//! The position of an export in a stream of result chunks; the concrete states scan a query
//! result or a batched collection.
class ChunkScanState {
public:
	ChunkScanState();
	virtual ~ChunkScanState();

	ChunkScanState(const ChunkScanState &) = delete;
	ChunkScanState &operator=(const ChunkScanState &) = delete;

public:
	virtual bool LoadNextChunk(ErrorData &error) = 0;
	virtual bool HasError() const = 0;
	virtual ErrorData &GetError() = 0;
	virtual const vector<LogicalType> &Types() const = 0;
	virtual const vector<std::string> &Names() const = 0;

	idx_t CurrentOffset() const;
	//! Adds the increment to the offset.
	void IncreaseOffset(idx_t increment, bool unsafe = false);
	bool Finished() const;
	//! No current chunk, or one without rows.
	bool ChunkIsEmpty() const;
	bool ScanStarted() const;
	//! InternalException without a current chunk.
	DataChunk &CurrentChunk();
	//! The rows of the current chunk after the offset; 0 when it is empty.
	idx_t RemainingInChunk() const;

protected:
	idx_t offset;
	bool finished;
	unique_ptr<DataChunk> current_chunk;
};

} // namespace vellum
