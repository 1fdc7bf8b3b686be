#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/optimizer/join_order/filter_info.hpp"
#include "vellum/optimizer/join_order/join_relation.hpp"
#include "vellum/optimizer/join_order/relation_statistics_helper.hpp"

#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace vellum {

//! Join columns known to hold the same values, with an estimate of their distinct values.
struct RelationsToTDom {
	explicit RelationsToTDom(const std::unordered_set<ColumnBinding, ColumnBindingHashFunction> &bindings)
	    : equivalent_relations(bindings) {}

	std::unordered_set<ColumnBinding, ColumnBindingHashFunction> equivalent_relations;
	idx_t tdom_from_statistics = 0;
	idx_t tdom_fallback = std::numeric_limits<idx_t>::max();
	bool has_statistics_tdom = false;
	vector<optional_ptr<FilterInfo>> filters;
	vector<std::string> column_names;

	idx_t TotalDomain() const { return has_statistics_tdom ? tdom_from_statistics : tdom_fallback; }
};

//! One join filter of a denominator computation with the total domain of its columns.
struct FilterInfoWithTotalDomains {
	FilterInfoWithTotalDomains(optional_ptr<FilterInfo> filter_info, RelationsToTDom &tdom)
	    : filter_info(filter_info), tdom_from_statistics(tdom.tdom_from_statistics),
	      tdom_fallback(tdom.tdom_fallback), has_statistics_tdom(tdom.has_statistics_tdom) {}

	optional_ptr<FilterInfo> filter_info;
	idx_t tdom_from_statistics;
	idx_t tdom_fallback;
	bool has_statistics_tdom;

	idx_t TotalDomain() const { return has_statistics_tdom ? tdom_from_statistics : tdom_fallback; }
};

//! A connected piece of the relation set being estimated.
struct Subgraph2Denominator {
	optional_ptr<JoinRelationSet> relations;
	optional_ptr<JoinRelationSet> numerator_relations;
	double denom = 1;
};

struct DenomInfo {
	DenomInfo(JoinRelationSet &numerator_relations, double denominator)
	    : numerator_relations(numerator_relations), denominator(denominator) {}

	JoinRelationSet &numerator_relations;
	double denominator;
};

struct CardinalityHelper {
	double cardinality_before_filters = 0;
};

//! Estimates the row count of any set of relations of a join region: the product of the row
//! counts of the relations that contribute rows, divided by the total domains of the join
//! filters inside the set. Each set is estimated once and cached by its text form.
class CardinalityEstimator {
public:
	void InitEquivalentRelations(const vector<unique_ptr<FilterInfo>> &filters);
	void InitCardinalityEstimatorProps(optional_ptr<JoinRelationSet> set, RelationStats &stats);
	double EstimateCardinalityWithSet(JoinRelationSet &new_set);
	idx_t EstimateCardinalityWithSetAsCount(JoinRelationSet &new_set);
	void PrintRelationToTdomInfo();

private:
	bool SingleColumnFilter(FilterInfo &filter_info);
	bool EmptyFilter(FilterInfo &filter_info);
	void AddRelationTdom(FilterInfo &filter_info);
	vector<idx_t> DetermineMatchingEquivalentSets(optional_ptr<FilterInfo> filter_info);
	void AddToEquivalenceSets(optional_ptr<FilterInfo> filter_info, vector<idx_t> matching_equivalent_sets);
	void RemoveEmptyTotalDomains();
	void UpdateTotalDomains(optional_ptr<JoinRelationSet> set, RelationStats &stats);
	double GetNumerator(JoinRelationSet &set);
	DenomInfo GetDenominator(JoinRelationSet &set);
	double CalculateUpdatedDenom(Subgraph2Denominator left, Subgraph2Denominator right,
	                             FilterInfoWithTotalDomains &edge);
	JoinRelationSet &UpdateNumeratorRelations(Subgraph2Denominator left, Subgraph2Denominator right,
	                                          FilterInfoWithTotalDomains &edge);

	vector<RelationsToTDom> relations_to_tdoms;
	std::unordered_map<std::string, CardinalityHelper> relation_set_2_cardinality;
	JoinRelationSetManager set_manager;
};

} // namespace vellum
