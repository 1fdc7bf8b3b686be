#include "vellum/common/allocator.hpp"
#include "vellum/common/box_renderer.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/types/column/column_data_collection.hpp"
#include "vellum/common/types/data_chunk.hpp"
#include "vellum/common/types/selection_vector.hpp"
#include "vellum/common/types/vector.hpp"
#include "vellum/common/vector_operations/vector_operations.hpp"

#include <algorithm>
#include <string>

namespace vellum {

namespace {

//===--------------------------------------------------------------------===//
// Text cells
//===--------------------------------------------------------------------===//
//! The text of row `row` of a VARCHAR vector; false for NULL.
bool ReadText(Vector &vector, idx_t count, idx_t row, std::string &text) {
	UnifiedVectorFormat format;
	vector.ToUnifiedFormat(count, format);
	auto index = format.sel->GetIndex(row);
	if (!format.validity.RowIsValid(index)) {
		return false;
	}
	text = UnifiedVectorFormat::GetData<string_t>(format)[index].GetString();
	return true;
}

//! Writes a text, or NULL, into row `row` of a flat VARCHAR vector.
void WriteText(Vector &vector, idx_t row, const std::string *text) {
	if (!text) {
		FlatVector::Validity(vector).SetInvalid(row);
		return;
	}
	FlatVector::GetData<string_t>(vector)[row] = StringVector::AddString(vector, *text);
}

//! The texts of a render collection, one list per column in row order; NULL cells are
//! absent (flag false).
struct CollectionTexts {
	vector<vector<std::string>> texts;
	vector<vector<bool>> valid;

	explicit CollectionTexts(const ColumnDataCollection &collection)
	    : texts(collection.ColumnCount()), valid(collection.ColumnCount()) {
		DataChunk chunk;
		collection.InitializeScanChunk(chunk);
		for (idx_t chunk_index = 0; chunk_index < collection.ChunkCount(); chunk_index++) {
			chunk.Reset();
			collection.FetchChunk(chunk_index, chunk);
			for (idx_t c = 0; c < chunk.ColumnCount(); c++) {
				for (idx_t r = 0; r < chunk.RowCount(); r++) {
					std::string text;
					valid[c].push_back(ReadText(chunk.columns[c], chunk.RowCount(), r, text));
					texts[c].push_back(std::move(text));
				}
			}
		}
	}

	const std::string *Get(idx_t column, idx_t row) const { return valid[column][row] ? &texts[column][row] : nullptr; }
};

} // namespace

std::list<ColumnDataCollection> BoxRenderer::FetchRenderCollections(ClientContext &context,
                                                                    const ColumnDataCollection &result, idx_t top_rows,
                                                                    idx_t bottom_rows) {
	auto column_count = result.ColumnCount();
	vector<LogicalType> varchar_types(column_count, LogicalType::VARCHAR);
	std::list<ColumnDataCollection> collections;
	collections.emplace_back(context, varchar_types, ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR);
	collections.emplace_back(context, varchar_types, ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR);
	auto &top_collection = collections.front();
	auto &bottom_collection = collections.back();

	DataChunk fetch_result;
	fetch_result.Initialize(context, result.Types());
	DataChunk insert_result;
	insert_result.Initialize(context, varchar_types);

	// The readable extra row is meant for a single-row result drawn in rows; everywhere else
	// FOOTER only concerns the row count, which Render has already formatted.
	if (config.large_number_rendering == LargeNumberRendering::FOOTER &&
	    !(config.render_mode == RenderMode::ROWS && result.Count() == 1)) {
		config.large_number_rendering = LargeNumberRendering::NONE;
	}

	idx_t chunk_index = 0;
	idx_t rows_taken = 0;
	while (rows_taken < top_rows) {
		fetch_result.Reset();
		insert_result.Reset();
		result.FetchChunk(chunk_index, fetch_result);
		auto chunk_size = fetch_result.RowCount();
		auto insert_count = std::min<idx_t>(top_rows - rows_taken, chunk_size);
		for (idx_t c = 0; c < column_count; c++) {
			VectorOperations::Cast(context, fetch_result.columns[c], insert_result.columns[c], insert_count, false);
		}
		insert_result.SetRowCount(insert_count);
		top_collection.Append(insert_result);
		rows_taken += chunk_size;
		chunk_index++;
	}

	if (config.large_number_rendering == LargeNumberRendering::FOOTER) {
		// The readable row appears only when every column has a summary: a row with gaps
		// would read as data.
		vector<std::string> readable_texts;
		auto &types = result.Types();
		for (idx_t c = 0; c < column_count; c++) {
			if (!types[c].IsNumeric()) {
				break;
			}
			std::string text;
			if (!ReadText(insert_result.columns[c], insert_result.RowCount(), 0, text)) {
				text = "NULL";
			}
			auto summary = TryFormatLargeNumber(text);
			if (summary.empty()) {
				break;
			}
			readable_texts.push_back("(" + summary + ")");
		}
		insert_result.Reset();
		if (column_count > 0 && readable_texts.size() == column_count) {
			for (idx_t c = 0; c < column_count; c++) {
				WriteText(insert_result.columns[c], 0, &readable_texts[c]);
			}
			insert_result.SetRowCount(1);
			top_collection.Append(insert_result);
		}
	}

	// The bottom rows are taken from the end, chunk by chunk, and stored last row first.
	chunk_index = result.ChunkCount();
	rows_taken = 0;
	while (rows_taken < bottom_rows && chunk_index > 0) {
		chunk_index--;
		fetch_result.Reset();
		insert_result.Reset();
		result.FetchChunk(chunk_index, fetch_result);
		auto chunk_size = fetch_result.RowCount();
		auto insert_count = std::min<idx_t>(bottom_rows - rows_taken, chunk_size);
		SelectionVector reverse(insert_count);
		for (idx_t k = 0; k < insert_count; k++) {
			reverse.SetIndex(k, chunk_size - 1 - k);
		}
		for (idx_t c = 0; c < column_count; c++) {
			Vector slice(fetch_result.columns[c], reverse, insert_count);
			VectorOperations::Cast(context, slice, insert_result.columns[c], insert_count, false);
		}
		insert_result.SetRowCount(insert_count);
		bottom_collection.Append(insert_result);
		rows_taken += chunk_size;
	}
	return collections;
}

std::list<ColumnDataCollection> BoxRenderer::PivotCollections(ClientContext &context,
                                                              std::list<ColumnDataCollection> input,
                                                              vector<std::string> &names,
                                                              vector<LogicalType> &result_types, idx_t row_count) {
	auto &top_collection = input.front();
	auto &bottom_collection = input.back();
	auto top_count = top_collection.Count();
	auto bottom_count = bottom_collection.Count();

	vector<std::string> pivoted_names{"Column", "Type"};
	vector<LogicalType> pivoted_types{LogicalType::VARCHAR, LogicalType::VARCHAR};
	for (idx_t i = 1; i <= top_count; i++) {
		pivoted_names.push_back("Row " + std::to_string(i));
		pivoted_types.push_back(LogicalType::VARCHAR);
	}
	// The bottom rows are labelled with their place in the result.
	for (idx_t k = 0; k < bottom_count; k++) {
		pivoted_names.push_back("Row " + std::to_string(row_count - bottom_count + 1 + k));
		pivoted_types.push_back(LogicalType::VARCHAR);
	}

	DataChunk row_chunk;
	row_chunk.Initialize(Allocator::DefaultAllocator(), pivoted_types);
	std::list<ColumnDataCollection> result;
	result.emplace_back(context, pivoted_types, ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR);
	result.emplace_back(context, pivoted_types, ColumnDataAllocatorType::BUFFER_MANAGER_ALLOCATOR);
	auto &pivoted_collection = result.front();
	ColumnDataAppendState append_state;
	pivoted_collection.InitializeAppend(append_state);

	CollectionTexts top_texts(top_collection);
	CollectionTexts bottom_texts(bottom_collection);
	for (idx_t c = 0; c < names.size(); c++) {
		auto row = row_chunk.RowCount();
		WriteText(row_chunk.columns[0], row, &names[c]);
		auto type_name = RenderType(result_types[c]);
		WriteText(row_chunk.columns[1], row, &type_name);
		idx_t column = 2;
		for (idx_t r = 0; r < top_count; r++) {
			WriteText(row_chunk.columns[column++], row, top_texts.Get(c, r));
		}
		for (idx_t stored = bottom_count; stored > 0; stored--) {
			WriteText(row_chunk.columns[column++], row, bottom_texts.Get(c, stored - 1));
		}
		row_chunk.SetRowCount(row + 1);
		if (row_chunk.RowCount() == DEFAULT_VECTOR_CAPACITY || c + 1 == names.size()) {
			pivoted_collection.Append(append_state, row_chunk);
			row_chunk.Reset();
		}
	}
	names = std::move(pivoted_names);
	result_types = std::move(pivoted_types);
	return result;
}

} // namespace vellum
