#include "vellum/common/helper.hpp"
#include "vellum/common/hive_partitioning.hpp"

#include "vellum/common/exception.hpp"
#include "vellum/common/extra_operator_info.hpp"
#include "vellum/common/multi_file/multi_file_pushdown_info.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/execution/expression_executor.hpp"
#include "vellum/planner/expression.hpp"
#include "vellum/planner/expression/bound_columnref_expression.hpp"
#include "vellum/planner/expression/bound_constant_expression.hpp"
#include "vellum/planner/expression_iterator.hpp"

#include <unordered_set>

namespace vellum {

std::map<std::string, std::string> HivePartitioning::Parse(const std::string &path) {
	std::map<std::string, std::string> result;
	idx_t start = 0;
	idx_t equals = 0;
	bool valid = true;
	for (idx_t i = 0; i < path.size(); i++) {
		auto c = path[i];
		if (c == '\n' || c == '?') {
			valid = false;
		} else if (c == '=') {
			if (start < equals) {
				// a second '=' in the segment
				valid = false;
			}
			equals = i;
		} else if (c == '/' || c == '\\') {
			if (start < equals && valid) {
				result.emplace(path.substr(start, equals - start), path.substr(equals + 1, i - equals - 1));
			}
			start = i + 1;
			valid = true;
		}
	}
	return result;
}

std::string HivePartitioning::Escape(const std::string &text) {
	return StringUtil::URLEncode(text, true);
}

std::string HivePartitioning::Unescape(const std::string &text) {
	return StringUtil::URLDecode(text, false);
}

Value HivePartitioning::GetValue(ClientContext &context, const std::string &key, const std::string &value,
                                 const LogicalType &type) {
	if (StringUtil::CIEquals(value, "NULL")) {
		return Value(type);
	}
	if (type.id() == LogicalTypeId::VARCHAR) {
		return Value(Unescape(value));
	}
	if (value.empty()) {
		return Value(type);
	}
	auto unescaped = Unescape(value);
	Value result(unescaped);
	if (!result.TryCastAs(context, type, false)) {
		throw InvalidInputException("Unable to cast '%s' (from hive partition column '%s') to: '%s'", unescaped,
		                            StringUtil::Upper(key), type.ToString());
	}
	return result;
}

void ConvertKnownColRefToConstants(ClientContext &context, unique_ptr<Expression> &expression,
                                   const std::unordered_map<idx_t, PartitioningColumnValue> &known_column_values,
                                   idx_t table_index) {
	if (expression->GetExpressionType() == ExpressionType::BOUND_COLUMN_REF) {
		auto &column_ref = expression->Cast<BoundColumnRefExpression>();
		if (column_ref.binding.table_index != table_index) {
			return;
		}
		auto entry = known_column_values.find(column_ref.binding.column_index);
		if (entry == known_column_values.end()) {
			return;
		}
		auto &known = entry->second;
		if (known.partition_key.empty()) {
			expression = make_uniq<BoundConstantExpression>(Value(known.partition_text));
		} else {
			expression = make_uniq<BoundConstantExpression>(
			    HivePartitioning::GetValue(context, known.partition_key, known.partition_text, column_ref.return_type));
		}
		return;
	}
	ExpressionIterator::EnumerateChildren(*expression, [&](unique_ptr<Expression> &child) {
		ConvertKnownColRefToConstants(context, child, known_column_values, table_index);
	});
}

void HivePartitioning::ApplyFiltersToFileList(ClientContext &context, vector<OpenFileInfo> &files,
                                              vector<unique_ptr<Expression>> &filters,
                                              const HivePartitioningFilterInfo &filter_info,
                                              MultiFilePushdownInfo &info) {
	if ((!filter_info.use_hive_columns && !filter_info.use_filename_column) || filters.empty()) {
		return;
	}
	vector<OpenFileInfo> kept_files;
	vector<unique_ptr<Expression>> kept_filters;
	vector<bool> filter_kept(filters.size(), false);
	std::unordered_set<idx_t> reported_filters;
	// the texts are gathered apart, so that an error on the way leaves the plan details as they were
	std::string file_filters;
	for (auto &file : files) {
		std::unordered_map<idx_t, PartitioningColumnValue> known_values;
		if (filter_info.use_filename_column) {
			auto entry = filter_info.column_by_name.find("filename");
			if (entry != filter_info.column_by_name.end()) {
				known_values.emplace(entry->second, PartitioningColumnValue(std::string(), file.path));
			}
		}
		if (filter_info.use_hive_columns) {
			for (auto &partition : Parse(file.path)) {
				auto entry = filter_info.column_by_name.find(partition.first);
				if (entry != filter_info.column_by_name.end()) {
					known_values.emplace(entry->second, PartitioningColumnValue(partition.first, partition.second));
				}
			}
		}
		bool drop_file = false;
		for (idx_t filter_index = 0; filter_index < filters.size(); filter_index++) {
			auto &filter = filters[filter_index];
			auto constant_form = filter->Copy();
			ConvertKnownColRefToConstants(context, constant_form, known_values, info.table_index);
			Value result;
			if (constant_form->IsScalar() && constant_form->IsFoldable() &&
			    ExpressionExecutor::TryEvaluateScalar(context, *constant_form, result)) {
				if (result.IsNull() || !BooleanValue::Get(result.DefaultCastAs(LogicalType::BOOLEAN))) {
					drop_file = true;
					if (reported_filters.insert(filter_index).second) {
						file_filters += filter->ToString();
					}
				}
			} else if (!filter_kept[filter_index]) {
				filter_kept[filter_index] = true;
				kept_filters.push_back(filter->Copy());
			}
		}
		if (!drop_file) {
			kept_files.push_back(file);
		}
	}
	info.extra_info.file_filters += file_filters;
	info.extra_info.total_files = files.size();
	info.extra_info.filtered_files = kept_files.size();
	filters = std::move(kept_filters);
	files = std::move(kept_files);
}

} // namespace vellum
