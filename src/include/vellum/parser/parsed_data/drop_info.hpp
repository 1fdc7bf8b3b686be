#pragma once

#include "vellum/common/enums/catalog_type.hpp"
#include "vellum/common/enums/on_entry_not_found.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/parser/parsed_data/parse_info.hpp"

#include <string>

namespace vellum {

//! DROP of a catalog entry.
struct DropInfo : public ParseInfo {
	//! No names, THROW_EXCEPTION, no cascade, internal entries protected.
	DropInfo();
	DropInfo(const DropInfo &info);

	//! The kind of entry to drop.
	CatalogType type;
	std::string catalog;
	std::string schema;
	std::string name;
	//! RETURN_NULL is DROP ... IF EXISTS.
	OnEntryNotFound if_not_found;
	//! Drop the entries that depend on this one too.
	bool cascade;
	//! The drop may remove an internal entry.
	bool allow_drop_internal;

public:
	virtual unique_ptr<DropInfo> Copy() const;
	//! "DROP kind [IF EXISTS] name [CASCADE];", or "DEALLOCATE PREPARE name;" for a
	//! prepared statement.
	std::string ToString() const;
	//! NotImplementedException: the persisted form of DROP records does not
	//! exist yet, and writing the kind alone would lose the record.
	void Serialize(Serializer &serializer) const override;
};

} // namespace vellum
