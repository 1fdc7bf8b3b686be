#pragma once

#include "vellum/common/case_insensitive_map.hpp"
#include "vellum/common/constants.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/storage/storage_info.hpp"

#include <string>

namespace vellum {

class Deserializer;
class Serializer;

//! The stored description of an index: its name, its options and where its
//! persisted tree starts. A new constraint index has no tree yet (root
//! invalid). The allocator and buffer descriptions of a persisted tree join
//! this record with the index storage.
struct IndexStorageInfo {
	IndexStorageInfo() = default;
	explicit IndexStorageInfo(std::string name) : name(std::move(name)) {}

	std::string name;
	idx_t root = DConstants::INVALID_INDEX;
	case_insensitive_map_t<Value> options;
	//! The single root pointer of an index of an older file; invalid otherwise.
	BlockPointer root_block_ptr;

public:
	//! Whether the record describes a persisted tree.
	bool IsValid() const { return root != DConstants::INVALID_INDEX || root_block_ptr.IsValid(); }

	//! 100 "name", 101 "root", 102 "allocator_infos", 103 "options", each left out when empty.
	void Serialize(Serializer &serializer) const;
	//! InvalidInputException for allocator descriptions, which this build cannot load.
	static IndexStorageInfo Deserialize(Deserializer &deserializer);
};

} // namespace vellum
