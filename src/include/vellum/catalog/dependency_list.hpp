#pragma once

#include "vellum/catalog/catalog_entry_info.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/typedefs.hpp"

#include <string>
#include <unordered_set>

namespace vellum {

class Catalog;
class CatalogEntry;
class Deserializer;
class Serializer;

//! One entry that an entry being created depends on.
struct LogicalDependency {
	//! Type INVALID, all names empty.
	LogicalDependency();
	//! The entry's kind, schema and name, and the name of its catalog; for a
	//! dependency record, the entry it names, with no catalog.
	explicit LogicalDependency(CatalogEntry &entry);
	//! When the catalog is given, its name replaces catalog_name.
	LogicalDependency(optional_ptr<Catalog> catalog, CatalogEntryInfo entry, std::string catalog_name);

	CatalogEntryInfo entry;
	std::string catalog;

	//! Kind and all names equal, byte for byte.
	bool operator==(const LogicalDependency &other) const;

	void Serialize(Serializer &serializer) const;
	//! The catalog name is that of the catalog on the reader's context stack
	//! when one was pushed, else the stored one.
	static LogicalDependency Deserialize(Deserializer &deserializer);
};

//! Refuses the dependency of the object (of the named catalog) on an entry of
//! another catalog: DependencyException.
[[noreturn]] void ThrowCrossCatalogDependency(const std::string &object_name, const LogicalDependency &dependency,
                                              const std::string &catalog_name);

struct LogicalDependencyHashFunction {
	uint64_t operator()(const LogicalDependency &dependency) const;
};

struct LogicalDependencyEquality {
	bool operator()(const LogicalDependency &a, const LogicalDependency &b) const { return a == b; }
};

//! The entries that a new entry depends on; create records carry one, and the
//! catalog set hands it to the dependency manager when it creates the entry.
class LogicalDependencyList {
public:
	using set_t = std::unordered_set<LogicalDependency, LogicalDependencyHashFunction, LogicalDependencyEquality>;

	void AddDependency(CatalogEntry &entry);
	void AddDependency(const LogicalDependency &dependency);
	bool Contains(CatalogEntry &entry);
	const set_t &Set() const { return set; }

	//! DependencyException for the first element (in the set's order) that lies
	//! in another catalog than the object's: cross-catalog dependencies are not
	//! supported.
	void VerifyDependencies(Catalog &catalog, const std::string &name);

	//! The same elements, in any order.
	bool operator==(const LogicalDependencyList &other) const;
	bool operator!=(const LogicalDependencyList &other) const { return !(*this == other); }

	void Serialize(Serializer &serializer) const;
	//! A dependency stored twice is kept once.
	static LogicalDependencyList Deserialize(Deserializer &deserializer);

private:
	set_t set;
};

} // namespace vellum
