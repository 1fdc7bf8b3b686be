#pragma once

#include "vellum/catalog/dependency_list.hpp"
#include "vellum/common/enums/catalog_type.hpp"
#include "vellum/common/enums/on_create_conflict.hpp"
#include "vellum/common/insertion_order_preserving_map.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/parser/parsed_data/parse_info.hpp"

#include <string>

namespace vellum {

class Deserializer;
class Serializer;

struct AlterInfo;

//! The base of every record that creates a catalog entry: what kind of entry,
//! where it goes, what to do when the name is taken, and the entry's comment,
//! tags and dependencies. A catalog entry is persisted as the create record
//! that recreates it.
struct CreateInfo : public ParseInfo {
	explicit CreateInfo(CatalogType type, std::string schema = "main", std::string catalog = std::string());
	~CreateInfo() override;

	CatalogType type;
	//! The attached database; empty when not given.
	std::string catalog;
	std::string schema;
	OnCreateConflict on_conflict;
	bool temporary;
	//! Created by the system itself rather than by a user.
	bool internal;
	std::string sql;
	//! The entries the new entry depends on; the catalog set hands them to the
	//! dependency manager.
	LogicalDependencyList dependencies;
	Value comment;
	InsertionOrderPreservingMap<std::string> tags;

public:
	virtual unique_ptr<CreateInfo> Copy() const = 0;
	//! An ALTER that applies this definition to an existing entry; only
	//! function records have one (NotImplementedException otherwise).
	virtual unique_ptr<AlterInfo> GetAlterInfo() const;
	//! The CREATE statement of the record; NotImplementedException for records
	//! without their own rendering.
	virtual std::string ToString() const;

	//! Copies the base fields into the target.
	void CopyProperties(CreateInfo &other) const;

	//! Writes the base properties 100 to 109; each kind adds its own. Kinds
	//! without a persisted layout write the base properties only.
	void Serialize(Serializer &serializer) const override;
	//! Reads a create record of any kind that has a layout; throws
	//! SerializationException "Unsupported type for deserialization of
	//! CreateInfo!" for the others.
	static unique_ptr<CreateInfo> Deserialize(Deserializer &deserializer);
	//! "CREATE", " OR REPLACE", " TEMP", the kind between blanks, then
	//! " IF NOT EXISTS " as the conflict mode and the flags ask.
	std::string GetCreatePrefix(const std::string &entry) const;
};

} // namespace vellum
