// The layer's entry point of the default output mode: execute a statement to a materialized
// result and draw it with the engine's box renderer.

#include "sqlite3_records.hpp"
#include "vellum/common/box_renderer.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/column/column_data_collection_iterators.hpp"
#include "vellum/main/client_context.hpp"
#include "vellum/main/connection.hpp"
#include "vellum/main/materialized_query_result.hpp"
#include "vellum/main/pending_query_result.hpp"
#include "vellum/main/prepared_statement.hpp"

using namespace vellum; // NOLINT: the layer's C entry points live in the global namespace

namespace {

//! Adds the changed-row count of a CHANGED_ROWS result to the handle's counters.
void CountChanges(sqlite3 &handle, MaterializedQueryResult &result) {
	if (result.RowCount() == 0) {
		return;
	}
	ColumnDataRowCollection rows(result.Collection());
	auto count = rows.GetValue(0, 0);
	if (count.IsNull() || !count.DefaultTryCastAs(LogicalType::BIGINT, false)) {
		return;
	}
	auto changes = count.GetValue<int64_t>();
	handle.last_changes = changes;
	handle.total_changes += changes;
}

BoxRendererConfig MakeConfig(uint64_t max_rows, uint64_t max_width, const char *null_value, int32_t columns,
                             char thousand_separator, char decimal_separator, int32_t large_number_rendering) {
	BoxRendererConfig config;
	if (max_rows != 0) {
		config.max_rows = max_rows;
	}
	config.max_width = max_width;
	if (null_value) {
		config.null_value = null_value;
	}
	config.render_mode = columns ? RenderMode::COLUMNS : RenderMode::ROWS;
	config.thousand_separator = thousand_separator;
	config.decimal_separator = decimal_separator;
	config.large_number_rendering = static_cast<LargeNumberRendering>(large_number_rendering);
	return config;
}

} // namespace

void vellum_shell_sqlite3_print_vellbox(sqlite3_stmt *statement, uint64_t max_rows, uint64_t max_width,
                                        const char *null_value, int32_t columns, char thousand_separator,
                                        char decimal_separator, int32_t large_number_rendering,
                                        BaseResultRenderer &renderer) {
	if (!statement) {
		return;
	}
	auto &handle = *statement->handle;
	if (statement->result) {
		handle.last_error = ErrorData("Statement has already been executed");
		return;
	}
	try {
		unique_ptr<QueryResult> result;
		if (statement->prepared) {
			result = statement->prepared->Execute(statement->bound_values, false);
		} else if (statement->pending) {
			result = statement->pending->Execute();
		} else {
			throw InternalException("Neither a prepared statement nor pending query result were found while "
			                        "executing sqlite3_print_vellbox");
		}
		statement->result = std::move(result);
		if (statement->result->HasError()) {
			// the caller reports it when it finalizes the statement
			handle.last_error = statement->result->GetErrorObject();
			statement->prepared.reset();
			statement->pending.reset();
			return;
		}
		if (statement->result->type != QueryResultType::MATERIALIZED_RESULT) {
			throw InternalException("A statement run without streaming produced a streaming result");
		}
		auto &materialized = static_cast<MaterializedQueryResult &>(*statement->result);
		switch (materialized.properties.return_type) {
		case StatementReturnType::CHANGED_ROWS:
			CountChanges(handle, materialized);
			return;
		case StatementReturnType::NOTHING:
			return;
		case StatementReturnType::QUERY_RESULT:
			break;
		}
		auto config = MakeConfig(max_rows, max_width, null_value, columns, thousand_separator, decimal_separator,
		                         large_number_rendering);
		BoxRenderer box_renderer(std::move(config));
		box_renderer.Render(*handle.connection->context, materialized.names, materialized.Collection(), renderer);
	} catch (const std::exception &ex) {
		ErrorData error(ex);
		renderer.RenderLayout(error.Message() + "\n");
	}
}
