#include "vellum/main/appender.hpp"

#include "vellum/common/allocator.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/table_description.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/expression_binder/constant_binder.hpp"

namespace vellum {

Appender::Appender(Connection &con, const std::string &database_name, const std::string &schema_name,
                   const std::string &table_name)
    : BaseAppender(Allocator::DefaultAllocator(), AppenderType::LOGICAL), context(con.context) {
	description = con.TableInfo(database_name, schema_name, table_name);
	if (!description) {
		throw CatalogException("Table \"%s.%s.%s\" could not be found", database_name, schema_name, table_name);
	}
	if (description->readonly) {
		throw InvalidInputException("Cannot append to a readonly database.");
	}
	vector<std::pair<idx_t, const ColumnDefinition *>> defaults;
	for (auto &column : description->columns) {
		if (column.Generated()) {
			continue;
		}
		defaults.emplace_back(types.size(), &column);
		types.push_back(column.Type());
	}
	// Defaults are bound and evaluated once; only constants can be appended per row, the
	// others are left to the INSERT (by leaving the column out of the column list).
	auto binder = Binder::CreateBinder(*con.context);
	con.context->RunFunctionInTransaction([&]() {
		for (auto &entry : defaults) {
			auto &column = *entry.second;
			if (!column.HasDefaultValue()) {
				default_values[entry.first] = Value(column.Type());
				continue;
			}
			auto default_copy = column.DefaultValue().Copy();
			ConstantBinder default_binder(*binder, *con.context, "DEFAULT value");
			default_binder.target_type = column.Type();
			auto bound_default = default_binder.Bind(default_copy);
			Value result;
			if (bound_default->IsFoldable() &&
			    ExpressionExecutor::TryEvaluateScalar(*con.context, *bound_default, result)) {
				default_values[entry.first] = result;
			}
		}
	});
	ResetBuffers();
}

Appender::Appender(Connection &con, const std::string &schema_name, const std::string &table_name)
    : Appender(con, std::string(), schema_name, table_name) {}

Appender::Appender(Connection &con, const std::string &table_name) : Appender(con, std::string(), "main", table_name) {}

Appender::~Appender() {
	Destructor();
}

void Appender::ResetBuffers() {
	InitializeChunk();
	collection = make_uniq<ColumnDataCollection>(allocator, GetActiveTypes());
}

void Appender::AddColumn(const std::string &name) {
	Flush();
	for (auto &column : description->columns) {
		if (column.Name() != name) {
			continue;
		}
		if (column.Generated()) {
			throw InvalidInputException("cannot add a generated column to the appender");
		}
		for (auto &column_id : column_ids) {
			if (column_id == column.Logical()) {
				throw InvalidInputException("cannot add the same column twice");
			}
		}
		active_types.push_back(column.Type());
		column_ids.push_back(column.Logical());
		ResetBuffers();
		return;
	}
	throw InvalidInputException("the column must exist in the table");
}

void Appender::ClearColumns() {
	Flush();
	column_ids.clear();
	active_types.clear();
	ResetBuffers();
}

Value Appender::GetDefaultValue(idx_t column) {
	// the position among the non-generated columns, which keys the defaults
	optional_ptr<const ColumnDefinition> definition;
	idx_t physical_position = 0;
	if (!column_ids.empty()) {
		if (column >= column_ids.size()) {
			throw InvalidInputException("Column index out of bounds");
		}
		auto logical = column_ids[column].index;
		definition = &description->columns[logical];
		for (idx_t i = 0; i < logical; i++) {
			if (!description->columns[i].Generated()) {
				physical_position++;
			}
		}
	} else {
		if (column >= types.size()) {
			throw InvalidInputException("Column index out of bounds");
		}
		physical_position = column;
		idx_t seen = 0;
		for (auto &candidate : description->columns) {
			if (candidate.Generated()) {
				continue;
			}
			if (seen++ == column) {
				definition = &candidate;
				break;
			}
		}
	}
	auto entry = default_values.find(physical_position);
	if (entry == default_values.end()) {
		throw NotImplementedException("AppendDefault is not supported for column \"%s\": not a foldable default "
		                              "expressions.",
		                              definition->Name());
	}
	return entry->second;
}

void Appender::AppendDefault() {
	auto value = GetDefaultValue(column);
	Append<Value>(value);
}

void Appender::AppendDefault(DataChunk &chunk_p, idx_t col, idx_t row) {
	auto value = GetDefaultValue(col);
	Append(chunk_p, value, col, row);
}

void Appender::FlushInternal(ColumnDataCollection &collection_p) {
	auto client = context.lock();
	if (!client) {
		throw InvalidInputException("Appender: Attempting to flush data to a closed connection");
	}
	if (column_ids.empty()) {
		client->Append(*description, collection_p);
	} else {
		client->Append(*description, collection_p, &column_ids);
	}
}

} // namespace vellum
