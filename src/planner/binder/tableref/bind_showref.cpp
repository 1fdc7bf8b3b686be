// SHOW, DESCRIBE and SUMMARIZE as table references.

#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/parser/tableref/column_data_ref.hpp"
#include "vellum/parser/tableref/show_ref.hpp"
#include "vellum/planner/binder.hpp"
#include "vellum/planner/bound_tableref.hpp"

namespace vellum {

unique_ptr<BoundTableRef> Binder::Bind(ShowRef &ref) {
	if (ref.show_type == ShowType::SUMMARY) {
		throw NotImplementedException("SUMMARIZE is not implemented yet");
	}
	if (ref.query) {
		return BindShowQuery(ref);
	}
	// the listings are SQL over the catalog's table functions, which are not built yet
	throw NotImplementedException("SHOW of %s is not implemented yet", ref.ToString());
}

unique_ptr<BoundTableRef> Binder::BindShowQuery(ShowRef &ref) {
	// the query is bound only to learn its columns; it never runs
	auto query_binder = Binder::CreateBinder(context, this);
	auto query = query_binder->Bind(*ref.query);

	vector<LogicalType> types(6, LogicalType::VARCHAR);
	vector<std::string> names {"column_name", "column_type", "null", "key", "default", "extra"};
	auto collection = make_uniq<ColumnDataCollection>(context, types);
	DataChunk chunk;
	chunk.Initialize(context, types);
	for (idx_t column = 0; column < query.names.size(); column++) {
		// Every column is described as computed: the description of a stored table's column
		// (NOT NULL, keys, defaults) comes with the lookup of the column a result comes from.
		auto row = chunk.RowCount();
		chunk.SetValue(0, row, Value(query.names[column]));
		chunk.SetValue(1, row, Value(query.types[column].ToString()));
		chunk.SetValue(2, row, Value("YES"));
		chunk.SetValue(3, row, Value(LogicalType::VARCHAR));
		chunk.SetValue(4, row, Value(LogicalType::VARCHAR));
		chunk.SetValue(5, row, Value(LogicalType::VARCHAR));
		chunk.SetRowCount(row + 1);
		if (chunk.RowCount() == chunk.GetCapacity()) {
			collection->Append(chunk);
			chunk.Reset();
		}
	}
	collection->Append(chunk);

	ColumnDataRef rows(optionally_owned_ptr<ColumnDataCollection>(std::move(collection)), std::move(names));
	rows.alias = "__show_select";
	return Bind(rows);
}

} // namespace vellum
