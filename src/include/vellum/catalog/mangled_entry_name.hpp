#pragma once

#include <string>

namespace vellum {

struct CatalogEntryInfo;

//! The flat key of one entry among the dependency records: the type text, a
//! 0 byte, the schema, a 0 byte and the name. Names are copied byte for byte,
//! without escaping; a 0 byte orders before every other byte, so the keys of
//! one entry form a contiguous range in a name-ordered set.
struct MangledEntryName {
	explicit MangledEntryName(const CatalogEntryInfo &info);

	std::string name;
};

//! The key of one dependency record: the mangled name of the entry the record
//! is filed under, a 0 byte, and the mangled name of the other end.
struct MangledDependencyName {
	MangledDependencyName(const MangledEntryName &first, const MangledEntryName &second);

	std::string name;
};

} // namespace vellum
