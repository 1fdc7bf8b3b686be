#include "vellum/common/exception.hpp"
#include "vellum/common/helper.hpp"
#include "vellum/parser/expression/function_expression.hpp"
#include "vellum/parser/grammar/query_nodes.hpp"
#include "vellum/parser/query_node/select_node.hpp"
#include "vellum/parser/transformer.hpp"

#include <functional>
#include <unordered_map>

namespace vellum {

using namespace vellum_grammar; // NOLINT: the parse nodes are this file's input

namespace {

constexpr idx_t MAX_GROUPING_SETS = 65535;

//! Group expressions by structure, so that equal expressions written twice
//! share one index. The expressions are owned by the GroupByNode.
struct GroupExpressionHash {
	size_t operator()(const std::reference_wrapper<ParsedExpression> &expression) const {
		return expression.get().Hash();
	}
};
struct GroupExpressionEquality {
	bool operator()(const std::reference_wrapper<ParsedExpression> &a,
	                const std::reference_wrapper<ParsedExpression> &b) const {
		return a.get().Equals(b.get());
	}
};
using GroupingExpressionMap =
    std::unordered_map<std::reference_wrapper<ParsedExpression>, idx_t, GroupExpressionHash, GroupExpressionEquality>;

void CheckGroupingSetMax(idx_t count) {
	if (count > MAX_GROUPING_SETS) {
		throw ParserException("Maximum grouping set count of %d exceeded", static_cast<int>(MAX_GROUPING_SETS));
	}
}

GroupingSet VectorToGroupingSet(const vector<idx_t> &indexes) {
	return GroupingSet(indexes.begin(), indexes.end());
}

void MergeGroupingSet(GroupingSet &target, const GroupingSet &source) {
	CheckGroupingSetMax(target.size() + source.size());
	target.insert(source.begin(), source.end());
}

//! Every subset of the element sets, depth first: each element taken or not,
//! in element order.
void AddCubeSets(const GroupingSet &current, const vector<GroupingSet> &element_sets, vector<GroupingSet> &result,
                 idx_t start = 0) {
	CheckGroupingSetMax(result.size());
	result.push_back(current);
	for (idx_t k = start; k < element_sets.size(); k++) {
		auto child = current;
		MergeGroupingSet(child, element_sets[k]);
		AddCubeSets(child, element_sets, result, k + 1);
	}
}

void AddGroupByExpression(unique_ptr<ParsedExpression> expression, GroupingExpressionMap &map, GroupByNode &result,
                          vector<idx_t> &indexes) {
	if (!expression) {
		throw InternalException("Attempted to dereference unique_ptr that is NULL!");
	}
	if (expression->type == ExpressionType::FUNCTION) {
		auto &function = expression->Cast<FunctionExpression>();
		// ROW(a, b) and (a, b) group by each member
		if (function.function_name == "row") {
			for (auto &child : function.children) {
				AddGroupByExpression(std::move(child), map, result, indexes);
			}
			return;
		}
	}
	auto entry = map.find(*expression);
	idx_t index;
	if (entry != map.end()) {
		index = entry->second;
	} else {
		index = result.group_expressions.size();
		map[*expression] = index;
		result.group_expressions.push_back(std::move(expression));
	}
	indexes.push_back(index);
}

} // namespace

namespace {

//! The grouping sets of one GROUP BY item, appended to result.
class GroupingSetBuilder {
public:
	GroupingSetBuilder(Transformer &transformer, GroupingExpressionMap &map, SelectNode &select_node)
	    : transformer(transformer), map(map), select_node(select_node) {}

	void Build(PNNode &item, vector<GroupingSet> &result) {
		if (item.type != T_GroupingSet) {
			vector<idx_t> indexes;
			AddExpression(item, indexes);
			result.push_back(VectorToGroupingSet(indexes));
			return;
		}
		auto &grouping_set = reinterpret_cast<PNGroupingSet &>(item);
		switch (grouping_set.kind) {
		case GROUPING_SET_EMPTY:
			result.emplace_back();
			break;
		case GROUPING_SET_ROLLUP: {
			auto element_sets = ElementSets(grouping_set.content);
			GroupingSet running;
			result.push_back(running);
			for (auto &element_set : element_sets) {
				MergeGroupingSet(running, element_set);
				result.push_back(running);
			}
			break;
		}
		case GROUPING_SET_CUBE: {
			auto element_sets = ElementSets(grouping_set.content);
			// fail before building anything when the cube would be too large
			idx_t existing = result.size();
			for (idx_t i = 1; i <= element_sets.size(); i++) {
				CheckGroupingSetMax(i >= 63 ? MAX_GROUPING_SETS + 1 : (idx_t(1) << i) + existing);
			}
			AddCubeSets(GroupingSet(), element_sets, result);
			break;
		}
		case GROUPING_SET_SETS:
			for (auto cell = list_head(grouping_set.content); cell; cell = cell->next) {
				Build(Element(cell), result);
			}
			break;
		case GROUPING_SET_ALL:
			select_node.aggregate_handling = AggregateHandling::FORCE_AGGREGATES;
			break;
		default:
			throw InternalException("Unsupported GROUPING SET type %d", static_cast<int>(grouping_set.kind));
		}
	}

private:
	static PNNode &Element(PNListCell *cell) {
		if (!cell->data) {
			throw InternalException("Attempting to dereference an optional pointer that is not set");
		}
		return *static_cast<PNNode *>(cell->data);
	}

	void AddExpression(PNNode &node, vector<idx_t> &indexes) {
		AddGroupByExpression(transformer.TransformExpression(node), map, select_node.group_by, indexes);
	}

	vector<GroupingSet> ElementSets(PNList *content) {
		vector<GroupingSet> result;
		for (auto cell = list_head(content); cell; cell = cell->next) {
			vector<idx_t> indexes;
			AddExpression(Element(cell), indexes);
			result.push_back(VectorToGroupingSet(indexes));
		}
		return result;
	}

	Transformer &transformer;
	GroupingExpressionMap &map;
	SelectNode &select_node;
};

} // namespace

bool Transformer::TransformGroupBy(optional_ptr<PNList> group, SelectNode &select_node) {
	if (!group) {
		return false;
	}
	auto &result = select_node.group_by;
	GroupingExpressionMap map;
	GroupingSetBuilder builder(*this, map, select_node);
	for (auto cell = group->head; cell; cell = cell->next) {
		if (!cell->data) {
			throw InternalException("Attempting to dereference an optional pointer that is not set");
		}
		vector<GroupingSet> item_sets;
		builder.Build(*static_cast<PNNode *>(cell->data), item_sets);
		CheckGroupingSetMax(item_sets.size());
		if (result.group_sets.empty()) {
			result.group_sets = std::move(item_sets);
			continue;
		}
		// several items combine by cartesian product
		CheckGroupingSetMax(result.group_sets.size() * item_sets.size());
		vector<GroupingSet> product;
		product.reserve(result.group_sets.size() * item_sets.size());
		for (auto &existing : result.group_sets) {
			for (auto &added : item_sets) {
				auto combined = existing;
				combined.insert(added.begin(), added.end());
				product.push_back(std::move(combined));
			}
		}
		result.group_sets = std::move(product);
	}
	// GROUP BY * means GROUP BY ALL
	if (result.group_expressions.size() == 1 && result.group_sets.size() == 1 &&
	    ExpressionIsEmptyStar(*result.group_expressions[0])) {
		result.group_expressions.clear();
		result.group_sets.clear();
		select_node.aggregate_handling = AggregateHandling::FORCE_AGGREGATES;
	}
	return true;
}

} // namespace vellum
