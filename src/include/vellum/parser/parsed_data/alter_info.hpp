#pragma once

#include "vellum/common/enums/catalog_type.hpp"
#include "vellum/common/enums/on_entry_not_found.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/parser/parsed_data/parse_info.hpp"

#include <cstdint>
#include <string>

namespace vellum {

//! The kind of an alteration record. Persisted by value.
enum class AlterType : uint8_t {
	INVALID = 0,
	ALTER_TABLE = 1,
	ALTER_VIEW = 2,
	ALTER_SEQUENCE = 3,
	CHANGE_OWNERSHIP = 4,
	ALTER_SCALAR_FUNCTION = 5,
	ALTER_TABLE_FUNCTION = 6,
	SET_COMMENT = 7,
	SET_COLUMN_COMMENT = 8
};

//! The target of an alteration. Moving it leaves the source's names empty.
struct AlterEntryData {
	AlterEntryData() = default;
	AlterEntryData(std::string catalog, std::string schema, std::string name, OnEntryNotFound if_not_found)
	    : catalog(std::move(catalog)), schema(std::move(schema)), name(std::move(name)), if_not_found(if_not_found) {}

	std::string catalog;
	std::string schema;
	std::string name;
	OnEntryNotFound if_not_found = OnEntryNotFound::THROW_EXCEPTION;
};

//! The base of every alteration record (ALTER TABLE, ALTER VIEW, COMMENT ON,
//! OWNED BY, function overloads): its target entry, what to do when the target
//! is missing, and the change itself in the subclass.
struct AlterInfo : public ParseInfo {
	//! Names empty; for readers of the persisted form.
	explicit AlterInfo(AlterType type);
	AlterInfo(AlterType type, std::string catalog, std::string schema, std::string name, OnEntryNotFound if_not_found);
	~AlterInfo() override;

	AlterType type;
	OnEntryNotFound if_not_found;
	std::string catalog;
	std::string schema;
	std::string name;
	//! The alteration may change an entry marked internal.
	bool allow_internal;

public:
	//! Writes the base properties; subclasses add their own after them.
	void Serialize(Serializer &serializer) const override;
	//! The kind of entry the alteration targets.
	virtual CatalogType GetCatalogType() const = 0;
	virtual unique_ptr<AlterInfo> Copy() const = 0;
	virtual std::string ToString() const = 0;
	//! The column the alteration removes or retypes; empty for all others.
	virtual std::string GetColumnName() const;

	AlterEntryData GetAlterEntryData() const;
	//! ALTER TABLE ... ADD PRIMARY KEY, which the binder and the log treat as the creation
	//! of an index.
	bool IsAddPrimaryKey() const;
};

//! COMMENT ON an entry: the new comment, copied into a copy of the entry.
struct SetCommentInfo : public AlterInfo {
	SetCommentInfo(CatalogType entry_catalog_type, std::string entry_catalog, std::string entry_schema,
	               std::string entry_name, Value new_comment_value, OnEntryNotFound if_not_found);

	CatalogType entry_catalog_type;
	Value comment_value;

public:
	CatalogType GetCatalogType() const override { return entry_catalog_type; }
	unique_ptr<AlterInfo> Copy() const override;
	std::string ToString() const override;
	void Serialize(Serializer &serializer) const override;
};

//! ALTER ... OWNED BY: the table or sequence that is to own the entry.
struct ChangeOwnershipInfo : public AlterInfo {
	ChangeOwnershipInfo(CatalogType entry_catalog_type, std::string entry_catalog, std::string entry_schema,
	                    std::string entry_name, std::string owner_schema, std::string owner_name,
	                    OnEntryNotFound if_not_found);

	CatalogType entry_catalog_type;
	std::string owner_schema;
	std::string owner_name;

public:
	CatalogType GetCatalogType() const override { return entry_catalog_type; }
	unique_ptr<AlterInfo> Copy() const override;
	std::string ToString() const override;
	void Serialize(Serializer &serializer) const override;
};

} // namespace vellum
