#include "vellum/catalog/catalog_entry/view_catalog_entry.hpp"

#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/parser/parsed_data/alter_view_info.hpp"
#include "vellum/parser/parsed_data/comment_on_column_info.hpp"
#include "vellum/parser/parsed_data/create_view_info.hpp"
#include "vellum/parser/statement/select_statement.hpp"
#include "vellum/common/helper.hpp"

namespace vellum {

ViewCatalogEntry::ViewCatalogEntry(Catalog &catalog, SchemaCatalogEntry &schema, CreateViewInfo &info)
    : StandardEntry(CatalogType::VIEW_ENTRY, schema, catalog, info.view_name) {
	Initialize(info);
}

ViewCatalogEntry::~ViewCatalogEntry() = default;

void ViewCatalogEntry::Initialize(CreateViewInfo &info) {
	query = std::move(info.query);
	aliases = info.aliases;
	types = info.types;
	names = info.names;
	temporary = info.temporary;
	sql = info.sql;
	internal = info.internal;
	dependencies = info.dependencies;
	comment = info.comment;
	tags = info.tags;
	column_comments = info.column_comments;
}

unique_ptr<CreateInfo> ViewCatalogEntry::GetInfo() const {
	auto result = make_uniq<CreateViewInfo>();
	result->schema = schema.name;
	result->view_name = name;
	result->sql = sql;
	result->query = query ? query->CopySelect() : nullptr;
	result->aliases = aliases;
	result->names = names;
	result->types = types;
	result->temporary = temporary;
	result->dependencies = dependencies;
	result->comment = comment;
	result->tags = tags;
	result->column_comments = column_comments;
	return std::move(result);
}

std::string ViewCatalogEntry::ToSQL() const {
	if (sql.empty()) {
		// a view made without SQL text has no CREATE statement of its own
		return sql;
	}
	return GetInfo()->ToString();
}

unique_ptr<CatalogEntry> ViewCatalogEntry::Copy(ClientContext &context) const {
	auto create_info = GetInfo();
	return make_uniq<ViewCatalogEntry>(catalog, schema, create_info->Cast<CreateViewInfo>());
}

const SelectStatement &ViewCatalogEntry::GetQuery() {
	if (!query) {
		throw InternalException("View \"%s\" has no query", name);
	}
	return *query;
}

unique_ptr<CatalogEntry> ViewCatalogEntry::AlterEntry(ClientContext &context, AlterInfo &info) {
	if (info.type == AlterType::SET_COLUMN_COMMENT) {
		auto &comment_info = info.Cast<SetColumnCommentInfo>();
		auto copy = Copy(context);
		auto &copied_view = copy->Cast<ViewCatalogEntry>();
		// column names of views match exactly, unlike those of tables
		for (idx_t i = 0; i < names.size(); i++) {
			if (names[i] != comment_info.column_name) {
				continue;
			}
			if (copied_view.column_comments.empty()) {
				copied_view.column_comments = vector<Value>(copied_view.types.size(), Value(LogicalType::SQLNULL));
			}
			copied_view.column_comments[i] = comment_info.comment_value;
			return copy;
		}
		throw BinderException("View \"%s\" does not have a column with name \"%s\"", name, comment_info.column_name);
	}
	if (info.type != AlterType::ALTER_VIEW) {
		throw CatalogException("Can only modify view with ALTER VIEW statement");
	}
	auto &view_info = info.Cast<AlterViewInfo>();
	switch (view_info.alter_view_type) {
	case AlterViewType::RENAME_VIEW: {
		auto &rename_info = view_info.Cast<RenameViewInfo>();
		auto copy = Copy(context);
		copy->name = rename_info.new_view_name;
		return copy;
	}
	default:
		throw InternalException("Unrecognized alter view type!");
	}
}

} // namespace vellum
