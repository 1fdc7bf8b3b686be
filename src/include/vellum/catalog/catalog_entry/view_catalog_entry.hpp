#pragma once

#include "vellum/catalog/standard_entry.hpp"
#include "vellum/common/types.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/common/vector.hpp"

#include <string>

namespace vellum {

struct CreateViewInfo;
class SelectStatement;

//! A view: a stored SELECT with the result names and types it had when the
//! view was bound, its column aliases, its SQL text and per-column comments.
//! Shares the tables set of its schema. A version never changes: renames
//! and column comments make new versions.
class ViewCatalogEntry : public StandardEntry {
public:
	static constexpr const CatalogType Type = CatalogType::VIEW_ENTRY;
	static constexpr const char *Name = "view";

	ViewCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateViewInfo &info);
	~ViewCatalogEntry() override;

	//! The text of the CREATE VIEW statement; empty for views made without one.
	std::string sql;
	vector<std::string> aliases;
	vector<LogicalType> types;
	vector<std::string> names;
	//! One comment per column, or empty when no column has one.
	vector<Value> column_comments;

public:
	unique_ptr<CatalogEntry> AlterEntry(ClientContext &context, AlterInfo &info) override;
	//! A new entry from GetInfo; the internal flag is not kept.
	unique_ptr<CatalogEntry> Copy(ClientContext &context) const override;
	unique_ptr<CreateInfo> GetInfo() const override;
	//! Empty when the view has no SQL text; else the CREATE VIEW of GetInfo.
	std::string ToSQL() const override;

	//! InternalException for a view without query.
	virtual const SelectStatement &GetQuery();
	virtual bool HasTypes() const { return true; }

private:
	void Initialize(CreateViewInfo &info);

private:
	unique_ptr<SelectStatement> query;
};

} // namespace vellum
