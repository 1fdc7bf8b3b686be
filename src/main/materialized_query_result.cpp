#include "vellum/main/materialized_query_result.hpp"

#include "vellum/common/box_renderer.hpp"
#include "vellum/common/string_util.hpp"

namespace vellum {

MaterializedQueryResult::MaterializedQueryResult(StatementType statement_type, StatementProperties properties,
                                                 vector<std::string> names_p,
                                                 unique_ptr<ColumnDataCollection> collection_p,
                                                 ClientProperties client_properties)
    : QueryResult(QueryResultType::MATERIALIZED_RESULT, statement_type, std::move(properties), collection_p->Types(),
                  std::move(names_p), std::move(client_properties)),
      collection(std::move(collection_p)), scan_initialized(false) {}

MaterializedQueryResult::MaterializedQueryResult(ErrorData error)
    : QueryResult(QueryResultType::MATERIALIZED_RESULT, std::move(error)), scan_initialized(false) {}

MaterializedQueryResult::~MaterializedQueryResult() = default;

std::string MaterializedQueryResult::ToString() {
	if (HasError()) {
		return GetError() + "\n";
	}
	std::string result = HeaderToString();
	result += "[ Rows: " + std::to_string(RowCount()) + "]\n";
	if (collection) {
		// A scan of its own, so that printing does not move the fetch position.
		ColumnDataScanState state;
		DataChunk chunk;
		collection->InitializeScanChunk(chunk);
		collection->InitializeScan(state);
		while (collection->Scan(state, chunk)) {
			for (idx_t row = 0; row < chunk.RowCount(); row++) {
				for (idx_t column = 0; column < chunk.ColumnCount(); column++) {
					if (column > 0) {
						result += "\t";
					}
					auto value = chunk.GetValue(column, row);
					// A NUL byte would cut the text short for C readers of the output.
					result += value.IsNull() ? std::string("NULL")
					                         : StringUtil::Replace(value.ToString(), std::string("\0", 1), "\\0");
				}
				result += "\n";
			}
		}
	}
	result += "\n";
	return result;
}

std::string MaterializedQueryResult::ToBox(ClientContext &context, const BoxRendererConfig &config) {
	if (HasError()) {
		return GetError() + "\n";
	}
	if (!collection) {
		return "Internal error - result was successful but there was no collection";
	}
	BoxRenderer renderer(config);
	return renderer.ToString(context, names, *collection);
}

Value MaterializedQueryResult::GetValue(idx_t column, idx_t index) {
	if (!row_collection) {
		row_collection = make_uniq<ColumnDataRowCollection>(Collection());
	}
	return row_collection->GetValue(column, index);
}

idx_t MaterializedQueryResult::RowCount() const {
	return collection ? collection->Count() : 0;
}

ColumnDataCollection &MaterializedQueryResult::Collection() {
	if (HasError()) {
		throw InvalidInputException("Attempting to get collection from an unsuccessful query result\n: Error %s",
		                            GetError());
	}
	if (!collection) {
		throw InternalException("Missing collection from materialized query result");
	}
	return *collection;
}

unique_ptr<ColumnDataCollection> MaterializedQueryResult::TakeCollection() {
	Collection();
	return std::move(collection);
}

unique_ptr<DataChunk> MaterializedQueryResult::Fetch() {
	return FetchRaw();
}

unique_ptr<DataChunk> MaterializedQueryResult::FetchRaw() {
	if (HasError()) {
		throw InvalidInputException("Attempting to fetch from an unsuccessful query result\nError: %s", GetError());
	}
	auto &rows = Collection();
	auto result = make_uniq<DataChunk>();
	rows.InitializeScanChunk(*result);
	if (!scan_initialized) {
		// Handed-out chunks own their data, independently of the collection.
		rows.InitializeScan(scan_state, ColumnDataScanProperties::DISALLOW_ZERO_COPY);
		scan_initialized = true;
	}
	rows.Scan(scan_state, *result);
	if (result->RowCount() == 0) {
		return nullptr;
	}
	return result;
}

} // namespace vellum
