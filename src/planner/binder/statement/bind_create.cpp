// CREATE of every kind: where the new entry goes, what must be checked before it is created, and
// the logical operator that creates it.

#include "vellum/catalog/catalog.hpp"
#include "vellum/catalog/catalog_entry/schema_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/table_catalog_entry.hpp"
#include "vellum/catalog/catalog_entry/type_catalog_entry.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/parsed_data/create_index_info.hpp"
#include "vellum/parser/parsed_data/create_type_info.hpp"
#include "vellum/parser/statement/create_statement.hpp"
#include "vellum/parser/tableref/base_table_ref.hpp"
#include "vellum/planner/bound_tableref.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression/bound_cast_expression.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/operator/logical_create.hpp"
#include "vellum/planner/operator/logical_create_table.hpp"
#include "vellum/planner/operator/logical_projection.hpp"
#include "vellum/planner/parsed_data/bound_create_table_info.hpp"
#include "vellum/planner/tableref/bound_basetableref.hpp"

namespace vellum {

namespace {

//! Records every entry the binder's lookups find inside the new entry's own catalog as a
//! dependency of the new entry; entries of other catalogs are never recorded.
void RecordDependencies(Binder &binder, ClientContext &context, CreateInfo &info) {
	auto &catalog = Catalog::GetCatalog(context, info.catalog);
	auto &dependencies = info.dependencies;
	binder.SetCatalogLookupCallback([&dependencies, &catalog](CatalogEntry &entry) {
		if (&catalog != &entry.ParentCatalog()) {
			return;
		}
		dependencies.AddDependency(entry);
	});
}

} // namespace

BoundStatement Binder::Bind(CreateStatement &stmt) {
	BoundStatement result;
	result.names = {"Count"};
	result.types = {LogicalType::BIGINT};
	auto &properties = GetStatementProperties();

	auto catalog_type = stmt.info->type;
	switch (catalog_type) {
	case CatalogType::SCHEMA_ENTRY: {
		auto catalog_name = BindCatalog(stmt.info->catalog);
		properties.RegisterDBModify(Catalog::GetCatalog(context, catalog_name), context);
		result.plan = make_uniq<LogicalCreate>(LogicalOperatorType::LOGICAL_CREATE_SCHEMA, std::move(stmt.info));
		break;
	}
	case CatalogType::VIEW_ENTRY: {
		BindCreateSchema(*stmt.info);
		throw NotImplementedException("Binding CREATE VIEW is not implemented yet");
	}
	case CatalogType::MACRO_ENTRY:
	case CatalogType::TABLE_MACRO_ENTRY:
		throw NotImplementedException("Binding CREATE MACRO is not implemented yet");
	case CatalogType::SEQUENCE_ENTRY: {
		auto &schema = BindCreateSchema(*stmt.info);
		result.plan =
		    make_uniq<LogicalCreate>(LogicalOperatorType::LOGICAL_CREATE_SEQUENCE, std::move(stmt.info), &schema);
		break;
	}
	case CatalogType::TYPE_ENTRY: {
		auto &schema = BindCreateSchema(*stmt.info);
		auto &type_info = stmt.info->Cast<CreateTypeInfo>();
		auto create_type =
		    make_uniq<LogicalCreate>(LogicalOperatorType::LOGICAL_CREATE_TYPE, std::move(stmt.info), &schema);
		if (type_info.query) {
			// CREATE TYPE ... AS ENUM (query): the query's one column gives the values, as text
			auto query = Bind(*type_info.query);
			type_info.query.reset();
			if (query.types.size() != 1) {
				throw BinderException("The query must return a single column");
			}
			auto plan = std::move(query.plan);
			if (query.types[0].id() != LogicalTypeId::VARCHAR) {
				vector<unique_ptr<Expression>> select_list;
				unique_ptr<Expression> column =
				    make_uniq<BoundColumnRefExpression>(query.types[0], plan->GetColumnBindings()[0]);
				select_list.push_back(BoundCastExpression::AddCastToType(context, std::move(column),
				                                                         LogicalType::VARCHAR));
				auto projection = make_uniq<LogicalProjection>(GenerateTableIndex(), std::move(select_list));
				projection->AddChild(std::move(plan));
				plan = std::move(projection);
			}
			create_type->AddChild(std::move(plan));
		} else if (type_info.logical_type.id() == LogicalTypeId::USER) {
			// CREATE TYPE b AS a: b becomes another name of a's type, not of the name a
			RecordDependencies(*this, context, type_info);
			EntryLookupInfo lookup_info(CatalogType::TYPE_ENTRY, UserType::GetTypeName(type_info.logical_type));
			auto entry = entry_retriever.GetEntry(type_info.catalog, type_info.schema, lookup_info,
			                                      OnEntryNotFound::THROW_EXCEPTION);
			type_info.logical_type = entry->Cast<TypeCatalogEntry>().user_type;
		} else {
			// the user types inside must exist and become dependencies, but the stored type keeps
			// them unresolved so that it follows them
			RecordDependencies(*this, context, type_info);
			auto written_type = type_info.logical_type;
			BindLogicalType(type_info.logical_type);
			type_info.logical_type = written_type;
		}
		result.plan = std::move(create_type);
		break;
	}
	case CatalogType::INDEX_ENTRY: {
		auto &index_info = stmt.info->Cast<CreateIndexInfo>();
		BaseTableRef table_ref;
		table_ref.catalog_name = index_info.catalog;
		table_ref.schema_name = index_info.schema;
		table_ref.table_name = index_info.table;
		auto bound_table = Bind(table_ref);
		if (bound_table->type != TableReferenceType::BASE_TABLE) {
			throw BinderException("can only create an index on a base table");
		}
		auto &table = bound_table->Cast<BoundBaseTableRef>().table;
		if (table.temporary) {
			index_info.temporary = true;
		}
		properties.RegisterDBModify(table.ParentCatalog(), context);
		auto plan = CreatePlan(*bound_table);
		if (plan->type != LogicalOperatorType::LOGICAL_GET) {
			throw BinderException("Cannot create index on a view!");
		}
		result.plan = table.ParentCatalog().BindCreateIndex(*this, stmt, table, std::move(plan));
		break;
	}
	case CatalogType::TABLE_ENTRY: {
		auto bound_info = BindCreateTableInfo(std::move(stmt.info));
		auto query = std::move(bound_info->query);
		auto &schema = bound_info->schema;
		auto create_table = make_uniq<LogicalCreateTable>(schema, std::move(bound_info));
		if (query) {
			create_table->AddChild(std::move(query));
		}
		result.plan = std::move(create_table);
		break;
	}
	case CatalogType::SECRET_ENTRY:
		return BindCreateSecret(stmt);
	default:
		throw InternalException("Unrecognized type!");
	}
	properties.return_type = StatementReturnType::NOTHING;
	properties.allow_stream_result = false;
	return result;
}

} // namespace vellum
