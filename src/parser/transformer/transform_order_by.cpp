#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/common/string_util.hpp"
#include "vellum/common/types/value.hpp"
#include "vellum/parser/expression/constant_expression.hpp"
#include "vellum/parser/grammar/query_nodes.hpp"
#include "vellum/parser/parsed_data/sample_options.hpp"
#include "vellum/parser/result_modifier.hpp"
#include "vellum/parser/transformer.hpp"

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

constexpr int64_t MAX_SAMPLE_ROWS = 1000000000;

OrderType TransformOrderType(PNSortByDir direction) {
	switch (direction) {
	case SORT_DIRECTION_DEFAULT:
		return OrderType::ORDER_DEFAULT;
	case SORT_DIRECTION_ASCENDING:
		return OrderType::ASCENDING;
	case SORT_DIRECTION_DESCENDING:
		return OrderType::DESCENDING;
	default:
		throw NotImplementedException("Unimplemented order by type");
	}
}

OrderByNullType TransformNullOrder(PNSortByNulls nulls) {
	switch (nulls) {
	case SORT_NULLS_DEFAULT:
		return OrderByNullType::ORDER_DEFAULT;
	case SORT_NULLS_FIRST:
		return OrderByNullType::NULLS_FIRST;
	case SORT_NULLS_LAST:
		return OrderByNullType::NULLS_LAST;
	default:
		throw NotImplementedException("Unimplemented order by type");
	}
}

} // namespace

bool Transformer::TransformOrderBy(optional_ptr<PNList> order, vector<OrderByNode> &result) {
	if (!order) {
		return false;
	}
	for (auto cell = order->head; cell; cell = cell->next) {
		auto node = static_cast<PNNode *>(cell->data);
		if (NodeTag(node) != T_SortBy) {
			throw NotImplementedException("ORDER BY list member type %d\n", static_cast<int>(NodeTag(node)));
		}
		auto &sort = reinterpret_cast<PNSortBy &>(*node);
		auto type = TransformOrderType(sort.direction);
		auto null_order = TransformNullOrder(sort.nulls);
		auto expression = TransformExpression(optional_ptr<PNNode>(sort.node));
		if (!expression) {
			throw InternalException("Attempted to dereference unique_ptr that is NULL!");
		}
		result.emplace_back(type, null_order, std::move(expression));
	}
	return true;
}

unique_ptr<SampleOptions> Transformer::TransformSampleOptions(optional_ptr<PNSampleSpec> sample) {
	if (!sample) {
		return nullptr;
	}
	auto result = make_uniq<SampleOptions>();
	auto &size = *sample->size;
	auto expression = TransformExpression(optional_ptr<PNNode>(size.value));
	if (!expression) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	if (expression->type != ExpressionType::VALUE_CONSTANT) {
		throw ParserException(expression->query_location, "Only constants are supported in sample clause currently");
	}
	auto &constant = expression->Cast<ConstantExpression>().value;
	result->is_percentage = size.is_percentage;
	if (size.is_percentage) {
		auto percentage = constant.GetValue<double>();
		if (percentage < 0 || percentage > 100) {
			throw ParserException("Sample sample_size %llf out of range, must be between 0 and 100", percentage);
		}
		result->sample_size = Value::DOUBLE(percentage);
		result->method = SampleMethod::SYSTEM_SAMPLE;
	} else {
		auto rows = constant.GetValue<int64_t>();
		if (rows < 0 || static_cast<uint64_t>(rows) > static_cast<uint64_t>(MAX_SAMPLE_ROWS)) {
			throw ParserException("Sample rows %lld out of range, must be between 0 and %lld", rows, MAX_SAMPLE_ROWS);
		}
		result->sample_size = Value::BIGINT(rows);
		result->method = SampleMethod::RESERVOIR_SAMPLE;
	}
	if (sample->method) {
		auto method = StringUtil::Lower(sample->method);
		if (method == "system") {
			result->method = SampleMethod::SYSTEM_SAMPLE;
		} else if (method == "bernoulli") {
			result->method = SampleMethod::BERNOULLI_SAMPLE;
		} else if (method == "reservoir") {
			result->method = SampleMethod::RESERVOIR_SAMPLE;
		} else {
			throw ParserException("Unrecognized sampling method %s, expected system, bernoulli or reservoir",
			                      std::string(sample->method));
		}
	}
	// a negative seed leaves the sample unseeded
	if (sample->has_seed && sample->seed >= 0) {
		result->seed = optional_idx(static_cast<idx_t>(sample->seed));
		result->repeatable = true;
	}
	return result;
}

std::string Transformer::TransformAlias(optional_ptr<PNAlias> alias, vector<std::string> &column_name_alias) {
	if (!alias) {
		return std::string();
	}
	column_name_alias = TransformStringList(alias->column_aliases);
	return alias->alias_name;
}

vector<std::string> Transformer::TransformStringList(optional_ptr<PNList> list) {
	vector<std::string> result;
	if (!list) {
		return result;
	}
	for (auto cell = list->head; cell; cell = cell->next) {
		result.emplace_back(ValueText(cell->data));
	}
	return result;
}

} // namespace vellum
