#include "vellum/optimizer/join_order/cardinality_estimator.hpp"

#include "vellum/common/printer.hpp"
#include "vellum/planner/expression_iterator.hpp"

#include <algorithm>
#include <cmath>

namespace vellum {

bool CardinalityEstimator::EmptyFilter(FilterInfo &filter_info) {
	return !filter_info.left_set && !filter_info.right_set;
}

bool CardinalityEstimator::SingleColumnFilter(FilterInfo &filter_info) {
	if (filter_info.left_set && filter_info.right_set && filter_info.set.get().count > 1) {
		return false;
	}
	if (EmptyFilter(filter_info)) {
		return false;
	}
	return filter_info.join_type != JoinType::SEMI && filter_info.join_type != JoinType::ANTI;
}

void CardinalityEstimator::AddRelationTdom(FilterInfo &filter_info) {
	for (auto &tdom : relations_to_tdoms) {
		if (tdom.equivalent_relations.count(filter_info.left_binding)) {
			return;
		}
	}
	std::unordered_set<ColumnBinding, ColumnBindingHashFunction> bindings {filter_info.left_binding};
	relations_to_tdoms.emplace_back(bindings);
}

vector<idx_t> CardinalityEstimator::DetermineMatchingEquivalentSets(optional_ptr<FilterInfo> filter_info) {
	vector<idx_t> matching;
	for (idx_t i = 0; i < relations_to_tdoms.size(); i++) {
		auto &set = relations_to_tdoms[i].equivalent_relations;
		if (set.count(filter_info->left_binding) || set.count(filter_info->right_binding)) {
			matching.push_back(i);
		}
	}
	return matching;
}

void CardinalityEstimator::AddToEquivalenceSets(optional_ptr<FilterInfo> filter_info, vector<idx_t> matching) {
	if (matching.size() > 1) {
		auto &target = relations_to_tdoms[matching[0]];
		auto &source = relations_to_tdoms[matching[1]];
		for (auto &binding : source.equivalent_relations) {
			target.equivalent_relations.insert(binding);
		}
		target.column_names.insert(target.column_names.end(), source.column_names.begin(), source.column_names.end());
		source.equivalent_relations.clear();
		source.column_names.clear();
		target.filters.push_back(filter_info);
		return;
	}
	if (matching.size() == 1) {
		auto &target = relations_to_tdoms[matching[0]];
		target.equivalent_relations.insert(filter_info->left_binding);
		target.equivalent_relations.insert(filter_info->right_binding);
		target.filters.push_back(filter_info);
		return;
	}
	std::unordered_set<ColumnBinding, ColumnBindingHashFunction> bindings {filter_info->left_binding,
	                                                                        filter_info->right_binding};
	relations_to_tdoms.emplace_back(bindings);
	relations_to_tdoms.back().filters.push_back(filter_info);
}

void CardinalityEstimator::RemoveEmptyTotalDomains() {
	relations_to_tdoms.erase(std::remove_if(relations_to_tdoms.begin(), relations_to_tdoms.end(),
	                                        [](const RelationsToTDom &tdom) { return tdom.equivalent_relations.empty(); }),
	                         relations_to_tdoms.end());
}

void CardinalityEstimator::InitEquivalentRelations(const vector<unique_ptr<FilterInfo>> &filters) {
	for (auto &filter : filters) {
		if (SingleColumnFilter(*filter)) {
			AddRelationTdom(*filter);
			continue;
		}
		if (EmptyFilter(*filter)) {
			continue;
		}
		AddToEquivalenceSets(filter.get(), DetermineMatchingEquivalentSets(filter.get()));
	}
	RemoveEmptyTotalDomains();
}

void CardinalityEstimator::UpdateTotalDomains(optional_ptr<JoinRelationSet> set, RelationStats &stats) {
	auto relation_id = set->relations[0];
	for (idx_t i = 0; i < stats.distinct_counts.size(); i++) {
		ColumnBinding key(relation_id, i);
		for (auto &tdom : relations_to_tdoms) {
			if (!tdom.equivalent_relations.count(key)) {
				continue;
			}
			auto &count = stats.distinct_counts[i];
			if (count.from_statistics) {
				if (tdom.has_statistics_tdom) {
					tdom.tdom_from_statistics = std::max(tdom.tdom_from_statistics, count.distinct_count);
				} else {
					tdom.has_statistics_tdom = true;
					tdom.tdom_from_statistics = count.distinct_count;
				}
			} else {
				tdom.tdom_fallback = std::min(tdom.tdom_fallback, count.distinct_count);
			}
			break;
		}
	}
}

void CardinalityEstimator::InitCardinalityEstimatorProps(optional_ptr<JoinRelationSet> set, RelationStats &stats) {
	relation_set_2_cardinality[set->ToString()].cardinality_before_filters = static_cast<double>(stats.cardinality);
	UpdateTotalDomains(set, stats);
	std::sort(relations_to_tdoms.begin(), relations_to_tdoms.end(),
	          [](const RelationsToTDom &a, const RelationsToTDom &b) { return b.TotalDomain() < a.TotalDomain(); });
}

static vector<FilterInfoWithTotalDomains> GetEdges(vector<RelationsToTDom> &tdoms, JoinRelationSet &requested) {
	vector<FilterInfoWithTotalDomains> edges;
	for (auto &tdom : tdoms) {
		for (auto &filter : tdom.filters) {
			if (JoinRelationSet::IsSubset(requested, filter->set)) {
				edges.emplace_back(filter, tdom);
			}
		}
	}
	return edges;
}

static bool EdgeConnects(FilterInfoWithTotalDomains &edge, Subgraph2Denominator &subgraph) {
	auto &filter = *edge.filter_info;
	if (filter.left_set && JoinRelationSet::IsSubset(*subgraph.relations, *filter.left_set)) {
		return true;
	}
	return filter.right_set && JoinRelationSet::IsSubset(*subgraph.relations, *filter.right_set);
}

static vector<idx_t> SubgraphsConnectedByEdge(FilterInfoWithTotalDomains &edge,
                                              vector<Subgraph2Denominator> &subgraphs) {
	for (idx_t p = 0; p < subgraphs.size(); p++) {
		for (idx_t q = p + 1; q < subgraphs.size(); q++) {
			if (EdgeConnects(edge, subgraphs[p]) && EdgeConnects(edge, subgraphs[q])) {
				return {p, q};
			}
		}
		if (EdgeConnects(edge, subgraphs[p])) {
			return {p};
		}
	}
	return {};
}

double CardinalityEstimator::CalculateUpdatedDenom(Subgraph2Denominator left, Subgraph2Denominator right,
                                                   FilterInfoWithTotalDomains &edge) {
	auto &filter = *edge.filter_info;
	auto tdom = static_cast<double>(edge.TotalDomain());
	auto base = left.denom * right.denom;
	switch (filter.join_type) {
	case JoinType::INNER: {
		auto comparison = ExpressionType::INVALID;
		ExpressionIterator::EnumerateExpression(filter.filter, [&](Expression &expr) {
			if (expr.GetExpressionClass() == ExpressionClass::BOUND_COMPARISON) {
				comparison = expr.GetExpressionType();
			}
		});
		switch (comparison) {
		case ExpressionType::INVALID:
		case ExpressionType::COMPARE_EQUAL:
		case ExpressionType::COMPARE_NOT_DISTINCT_FROM:
			return tdom * base;
		case ExpressionType::COMPARE_NOTEQUAL:
		case ExpressionType::COMPARE_LESSTHAN:
		case ExpressionType::COMPARE_GREATERTHAN:
		case ExpressionType::COMPARE_LESSTHANOREQUALTO:
		case ExpressionType::COMPARE_GREATERTHANOREQUALTO:
		case ExpressionType::COMPARE_DISTINCT_FROM:
			// a range join matches more rows than an equality join on the same domain
			return std::pow(tdom, 0.6666666666666666) * base;
		default:
			return base;
		}
	}
	case JoinType::SEMI:
	case JoinType::ANTI:
		if (JoinRelationSet::IsSubset(*left.relations, *filter.left_set) &&
		    JoinRelationSet::IsSubset(*right.relations, *filter.right_set)) {
			return left.denom * 5.0;
		}
		return right.denom * 5.0;
	default:
		return base;
	}
}

JoinRelationSet &CardinalityEstimator::UpdateNumeratorRelations(Subgraph2Denominator left, Subgraph2Denominator right,
                                                                FilterInfoWithTotalDomains &edge) {
	auto &filter = *edge.filter_info;
	if (filter.join_type == JoinType::SEMI || filter.join_type == JoinType::ANTI) {
		if (JoinRelationSet::IsSubset(*left.relations, *filter.left_set) &&
		    JoinRelationSet::IsSubset(*right.relations, *filter.right_set)) {
			return *left.numerator_relations;
		}
		return *right.numerator_relations;
	}
	return set_manager.Union(*left.numerator_relations, *right.numerator_relations);
}

DenomInfo CardinalityEstimator::GetDenominator(JoinRelationSet &set) {
	vector<Subgraph2Denominator> subgraphs;
	std::unordered_set<idx_t> unused_domains;
	auto set_text = set.ToString();
	for (auto &edge : GetEdges(relations_to_tdoms, set)) {
		auto &filter = *edge.filter_info;
		if (subgraphs.size() == 1 && subgraphs[0].relations->ToString() == set_text) {
			// one piece already covers the set: a further filter only narrows it
			if (edge.has_statistics_tdom) {
				unused_domains.insert(edge.tdom_from_statistics);
			}
			continue;
		}
		auto connected = SubgraphsConnectedByEdge(edge, subgraphs);
		if (connected.empty()) {
			Subgraph2Denominator left;
			left.relations = filter.left_set;
			left.numerator_relations = filter.left_set;
			Subgraph2Denominator right;
			right.relations = filter.right_set;
			right.numerator_relations = filter.right_set;
			left.numerator_relations = &UpdateNumeratorRelations(left, right, edge);
			left.relations = &filter.set.get();
			left.denom = CalculateUpdatedDenom(left, right, edge);
			subgraphs.push_back(left);
		} else if (connected.size() == 1) {
			auto &piece = subgraphs[connected[0]];
			Subgraph2Denominator right;
			right.relations = filter.right_set;
			right.numerator_relations = filter.right_set;
			if (JoinRelationSet::IsSubset(*piece.relations, *filter.right_set)) {
				right.relations = filter.left_set;
				right.numerator_relations = filter.left_set;
			}
			if (JoinRelationSet::IsSubset(*piece.relations, *filter.left_set) &&
			    JoinRelationSet::IsSubset(*piece.relations, *filter.right_set)) {
				continue;
			}
			piece.numerator_relations = &UpdateNumeratorRelations(piece, right, edge);
			piece.relations = &set_manager.Union(*piece.relations, *right.relations);
			piece.denom = CalculateUpdatedDenom(piece, right, edge);
		} else {
			auto &first = subgraphs[connected[0]];
			auto &second = subgraphs[connected[1]];
			first.relations = &set_manager.Union(*first.relations, *second.relations);
			first.numerator_relations = &UpdateNumeratorRelations(first, second, edge);
			first.denom = CalculateUpdatedDenom(first, second, edge);
			subgraphs.erase(subgraphs.begin() + static_cast<std::ptrdiff_t>(connected[1]));
		}
	}
	if (subgraphs.empty()) {
		return DenomInfo(set, 1);
	}
	auto &piece = subgraphs[0];
	if (piece.relations->count != set.count && set.count > 0) {
		// relations joined to the piece only by cross products contribute all their rows
		for (idx_t i = 0; i < set.count; i++) {
			auto &single = set_manager.GetJoinRelation(set.relations[i]);
			if (!JoinRelationSet::IsSubset(*piece.relations, single)) {
				piece.numerator_relations = &set_manager.Union(*piece.numerator_relations, single);
				piece.relations = &set_manager.Union(*piece.relations, single);
			}
		}
	}
	if (piece.denom == 0) {
		return DenomInfo(set, 1);
	}
	return DenomInfo(*piece.numerator_relations, static_cast<double>(unused_domains.size() + 1) * piece.denom);
}

double CardinalityEstimator::GetNumerator(JoinRelationSet &set) {
	double numerator = 1;
	for (idx_t i = 0; i < set.count; i++) {
		auto &single = set_manager.GetJoinRelation(set.relations[i]);
		auto cardinality = relation_set_2_cardinality[single.ToString()].cardinality_before_filters;
		numerator *= cardinality == 0 ? 1 : cardinality;
	}
	return numerator;
}

double CardinalityEstimator::EstimateCardinalityWithSet(JoinRelationSet &new_set) {
	auto key = new_set.ToString();
	auto entry = relation_set_2_cardinality.find(key);
	if (entry != relation_set_2_cardinality.end()) {
		return entry->second.cardinality_before_filters;
	}
	auto denom = GetDenominator(new_set);
	auto result = GetNumerator(denom.numerator_relations) / denom.denominator;
	relation_set_2_cardinality[key].cardinality_before_filters = result;
	return result;
}

idx_t CardinalityEstimator::EstimateCardinalityWithSetAsCount(JoinRelationSet &new_set) {
	auto estimate = EstimateCardinalityWithSet(new_set);
	if (estimate >= 18446744073709551616.0) {
		return std::numeric_limits<idx_t>::max();
	}
	return static_cast<idx_t>(estimate);
}

void CardinalityEstimator::PrintRelationToTdomInfo() {
	for (auto &tdom : relations_to_tdoms) {
		std::string text = "Following columns have the same distinct count: ";
		for (auto &name : tdom.column_names) {
			text += name + ", ";
		}
		text += "\n TOTAL DOMAIN = " + std::to_string(tdom.TotalDomain());
		Printer::Print(text);
	}
}

} // namespace vellum
