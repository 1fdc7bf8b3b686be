#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/storage/storage_info.hpp"

namespace vellum {

//! A sub-block of a metadata block the metadata manager holds, in one 64-bit word laid out as
//! MetaBlockPointer::block_pointer: the block id in the low 56 bits, the sub-block index
//! (`slot`) in the high 8 bits.
struct MetadataPointer {
	MetadataPointer() : block_id(0), slot(0) {
	}
	MetadataPointer(block_id_t block_id_p, uint8_t slot_p) : block_id(idx_t(block_id_p)), slot(slot_p) {
	}

	idx_t block_id : 56;
	uint8_t slot : 8;

	//! The pointer as the raw `block_pointer` of a MetaBlockPointer.
	idx_t ToRaw() const {
		return idx_t(block_id) | (idx_t(slot) << 56ULL);
	}
	static MetadataPointer FromRaw(idx_t raw) {
		return MetadataPointer(block_id_t(raw & ~(idx_t(0xFF) << 56ULL)), uint8_t(raw >> 56ULL));
	}
};

} // namespace vellum
