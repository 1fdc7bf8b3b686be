#pragma once

#include "vellum/common/typedefs.hpp"

namespace vellum {

class ReadStream;
class WriteStream;
struct MainHeader;

//! One of the two alternating database headers: the state of a completed checkpoint. The one
//! with the larger iteration is active; each checkpoint writes the other one.
struct DatabaseHeader {
	//! The checkpoint counter.
	uint64_t iteration = 0;
	//! The raw block pointer of the catalog root; all ones for none.
	idx_t meta_block = ~idx_t(0);
	//! The raw block pointer of the stored free list; all ones for none.
	idx_t free_list = ~idx_t(0);
	//! The number of blocks in the file.
	uint64_t block_count = 0;
	uint64_t block_alloc_size = 0;
	uint64_t vector_size = 0;
	//! The serialization version the catalog and table data were written with.
	uint64_t serialization_compatibility = 0;

	void Write(WriteStream &stream) const;
	//! A stored block size of 0 reads as 262144 and a vector size of 0 as 2048; any other
	//! vector size than 2048 is an IOException. Format 64 has no seventh field: it reads as 1.
	static DatabaseHeader Read(const MainHeader &main_header, ReadStream &stream);
};

//! Reads a database header from a 4096-byte header payload.
DatabaseHeader DeserializeDatabaseHeader(const MainHeader &main_header, data_ptr_t bytes);

} // namespace vellum
