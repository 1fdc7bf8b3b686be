#pragma once

// A table function over rows held in its bind data, and a reference join to check the join
// operators against.

#include "operator_test_helpers.hpp"
#include "vellum/planner/operator/logical_comparison_join.hpp"

#include <algorithm>
#include <map>

namespace vellum {
namespace join_test {

using Row = vector<Value>;

struct RowsBindData : public TableFunctionData {
	vector<LogicalType> types;
	vector<Row> rows;
	idx_t chunk_size = DEFAULT_VECTOR_CAPACITY;
	idx_t max_threads = 4;

	unique_ptr<FunctionData> Copy() const override {
		auto result = make_uniq<RowsBindData>();
		result->types = types;
		result->rows = rows;
		result->chunk_size = chunk_size;
		result->max_threads = max_threads;
		return std::move(result);
	}
	bool Equals(const FunctionData &other) const override { return false; }
};

struct RowsGlobalState : public GlobalTableFunctionState {
	idx_t MaxThreads() const override { return max_threads; }
	idx_t max_threads = 1;
	std::atomic<idx_t> next_chunk {0};
};

inline unique_ptr<GlobalTableFunctionState> RowsInitGlobal(ClientContext &context, TableFunctionInitInput &input) {
	auto result = make_uniq<RowsGlobalState>();
	result->max_threads = input.bind_data->Cast<RowsBindData>().max_threads;
	return std::move(result);
}

inline void RowsScan(ClientContext &context, TableFunctionInput &input, DataChunk &output) {
	auto &bind_data = input.bind_data->Cast<RowsBindData>();
	auto &gstate = input.global_state->Cast<RowsGlobalState>();
	auto chunk_index = gstate.next_chunk++;
	auto start = chunk_index * bind_data.chunk_size;
	if (start >= bind_data.rows.size()) {
		output.SetRowCount(0);
		return;
	}
	auto count = std::min<idx_t>(bind_data.chunk_size, bind_data.rows.size() - start);
	for (idx_t row = 0; row < count; row++) {
		for (idx_t col = 0; col < bind_data.types.size(); col++) {
			output.SetValue(col, row, bind_data.rows[start + row][col]);
		}
	}
	output.SetRowCount(count);
}

//! A logical scan of the rows (all columns) with the given table index.
inline unique_ptr<LogicalGet> RowsGet(idx_t table_index, vector<LogicalType> types, vector<Row> rows,
                                      idx_t chunk_size = DEFAULT_VECTOR_CAPACITY) {
	TableFunction function("test_rows", {}, RowsScan, nullptr, RowsInitGlobal);
	auto bind_data = make_uniq<RowsBindData>();
	bind_data->types = types;
	auto row_count = rows.size();
	bind_data->rows = std::move(rows);
	bind_data->chunk_size = chunk_size;
	vector<std::string> names;
	for (idx_t i = 0; i < types.size(); i++) {
		names.push_back("c" + std::to_string(i));
	}
	auto get = make_uniq<LogicalGet>(table_index, std::move(function), std::move(bind_data), types, names);
	for (idx_t i = 0; i < types.size(); i++) {
		get->AddColumnId(i);
	}
	get->SetEstimatedCardinality(std::max<idx_t>(row_count, 1));
	return get;
}

//! One condition between column `left` of the left rows and column `right` of the right rows.
struct KeyPair {
	idx_t left;
	idx_t right;
	ExpressionType comparison = ExpressionType::COMPARE_EQUAL;
};

inline bool KeysMatch(const Row &l, const Row &r, const vector<KeyPair> &keys) {
	for (auto &key : keys) {
		auto &a = l[key.left];
		auto &b = r[key.right];
		if (a.IsNull() || b.IsNull()) {
			if (key.comparison == ExpressionType::COMPARE_NOT_DISTINCT_FROM && a.IsNull() && b.IsNull()) {
				continue;
			}
			return false;
		}
		if (key.comparison == ExpressionType::COMPARE_LESSTHAN) {
			if (!(a < b)) {
				return false;
			}
		} else if (a != b) {
			return false;
		}
	}
	return true;
}

inline bool HasNullKey(const Row &row, const vector<KeyPair> &keys, bool left) {
	for (auto &key : keys) {
		if (key.comparison != ExpressionType::COMPARE_NOT_DISTINCT_FROM && row[left ? key.left : key.right].IsNull()) {
			return true;
		}
	}
	return false;
}

inline std::string RowText(const Row &row) {
	std::string text;
	for (auto &value : row) {
		text += (value.IsNull() ? "NULL" : value.ToString()) + "|";
	}
	return text;
}

inline Row Nulls(const vector<LogicalType> &types) {
	Row row;
	for (auto &type : types) {
		row.push_back(Value(type));
	}
	return row;
}

inline Row Concat(const Row &a, const Row &b) {
	Row row = a;
	row.insert(row.end(), b.begin(), b.end());
	return row;
}

//! What the join of the rows gives, as sorted row texts.
inline vector<std::string> ReferenceJoin(JoinType type, const vector<LogicalType> &left_types,
                                         const vector<Row> &left, const vector<LogicalType> &right_types,
                                         const vector<Row> &right, const vector<KeyPair> &keys) {
	vector<Row> result;
	vector<bool> right_found(right.size(), false);
	bool right_has_null = false;
	for (auto &r : right) {
		right_has_null = right_has_null || HasNullKey(r, keys, false);
	}
	for (auto &l : left) {
		bool found = false;
		for (idx_t j = 0; j < right.size(); j++) {
			if (!KeysMatch(l, right[j], keys)) {
				continue;
			}
			found = true;
			right_found[j] = true;
			if (type == JoinType::INNER || type == JoinType::LEFT || type == JoinType::RIGHT ||
			    type == JoinType::FULL || type == JoinType::SINGLE) {
				result.push_back(Concat(l, right[j]));
			}
		}
		if (!found && (type == JoinType::LEFT || type == JoinType::FULL || type == JoinType::SINGLE)) {
			result.push_back(Concat(l, Nulls(right_types)));
		}
		if ((type == JoinType::SEMI && found) || (type == JoinType::ANTI && !found)) {
			result.push_back(l);
		}
		if (type == JoinType::MARK) {
			Value mark = Value::BOOLEAN(found);
			// x IN (empty set) is false even for a NULL x
			if (!found && !right.empty() && (HasNullKey(l, keys, true) || right_has_null)) {
				mark = Value(LogicalType::BOOLEAN);
			}
			result.push_back(Concat(l, {mark}));
		}
	}
	for (idx_t j = 0; j < right.size(); j++) {
		if (!right_found[j] && (type == JoinType::RIGHT || type == JoinType::FULL)) {
			result.push_back(Concat(Nulls(left_types), right[j]));
		}
		if ((type == JoinType::RIGHT_SEMI && right_found[j]) || (type == JoinType::RIGHT_ANTI && !right_found[j])) {
			result.push_back(right[j]);
		}
	}
	vector<std::string> texts;
	for (auto &row : result) {
		texts.push_back(RowText(row));
	}
	std::sort(texts.begin(), texts.end());
	return texts;
}

//! A comparison join of two row scans (table indexes 1 and 2) on the key pairs.
inline unique_ptr<LogicalComparisonJoin> MakeJoin(JoinType type, const vector<LogicalType> &left_types,
                                                  vector<Row> left, const vector<LogicalType> &right_types,
                                                  vector<Row> right, const vector<KeyPair> &keys,
                                                  idx_t chunk_size = DEFAULT_VECTOR_CAPACITY) {
	auto join = make_uniq<LogicalComparisonJoin>(type);
	for (auto &key : keys) {
		join->conditions.emplace_back(planner_test::ColumnRef(1, key.left, left_types[key.left]),
		                              planner_test::ColumnRef(2, key.right, right_types[key.right]),
		                              key.comparison);
	}
	join->mark_index = 3;
	join->children.push_back(RowsGet(1, left_types, std::move(left), chunk_size));
	join->children.push_back(RowsGet(2, right_types, std::move(right), chunk_size));
	join->SetEstimatedCardinality(1000);
	return join;
}

//! Every row of a result as sorted row texts.
inline vector<std::string> ResultRows(QueryResult &result) {
	vector<std::string> texts;
	while (true) {
		auto chunk = result.Fetch();
		if (!chunk || chunk->RowCount() == 0) {
			break;
		}
		for (idx_t row = 0; row < chunk->RowCount(); row++) {
			Row values;
			for (idx_t col = 0; col < chunk->ColumnCount(); col++) {
				values.push_back(chunk->GetValue(col, row));
			}
			texts.push_back(RowText(values));
		}
	}
	std::sort(texts.begin(), texts.end());
	return texts;
}

} // namespace join_test
} // namespace vellum
