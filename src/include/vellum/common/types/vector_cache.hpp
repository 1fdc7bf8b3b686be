#pragma once

#include "vellum/common/allocator.hpp"
#include "vellum/common/constants.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/vector_buffer.hpp"
#include "vellum/common/vector.hpp"

namespace vellum {

class Vector;

//! Everything a writable flat vector of one type needs for a number of rows, allocated
//! once: the value block and, for nested types, the child caches and the nested buffer
//! that vectors reset from the cache share. A vector reset from it holds this buffer, so
//! the storage lives as long as the cache or any such vector. Not synchronised.
class VectorCacheBuffer : public VectorBuffer {
public:
	VectorCacheBuffer(Allocator &allocator, const LogicalType &type, idx_t capacity);
	~VectorCacheBuffer() override;

	//! Turns result into an empty writable flat vector over this cache's storage. Allocates
	//! nothing; does not check that the vector's type matches the cache's.
	void ResetFromCache(Vector &result, const shared_ptr<VectorBuffer> &buffer);
	const LogicalType &GetType() const {
		return type;
	}
	idx_t GetCapacity() const {
		return capacity;
	}
	//! The allocator of the value block; null for STRUCT and ARRAY caches, which have none.
	optional_ptr<Allocator> GetAllocator() const override;

private:
	LogicalType type;
	AllocatedData owned_data;
	//! The allocator of owned_data; null when there is no block.
	optional_ptr<Allocator> owned_data_allocator;
	vector<shared_ptr<VectorBuffer>> child_caches;
	shared_ptr<VectorBuffer> auxiliary;
	idx_t capacity;
};

//! The preallocated storage of one column of a data chunk, from which the column is reset
//! between batches without allocating again.
class VectorCache {
public:
	//! An empty cache: resetting from it leaves a vector unchanged.
	VectorCache();
	VectorCache(Allocator &allocator, const LogicalType &type, idx_t capacity = DEFAULT_VECTOR_CAPACITY);

	void ResetFromCache(Vector &result) const;
	//! Throws InternalException on an empty cache.
	const LogicalType &GetType() const;

private:
	shared_ptr<VectorBuffer> buffer;
};

} // namespace vellum
