#pragma once

#include "vellum/common/enums/aggregate_handling.hpp"
#include "vellum/parser/parsed_data/sample_options.hpp"
#include "vellum/parser/query_node.hpp"
#include "vellum/parser/tableref.hpp"

#include <set>

namespace vellum {

using GroupingSet = std::set<idx_t>;

//! GROUP BY: each grouping expression once, and the grouping sets as indexes
//! into it.
struct GroupByNode {
	vector<unique_ptr<ParsedExpression>> group_expressions;
	vector<GroupingSet> group_sets;
};

//! SELECT ... FROM ... WHERE ... GROUP BY ... HAVING ... QUALIFY, with sampling.
class SelectNode : public QueryNode {
public:
	static constexpr const QueryNodeType TYPE = QueryNodeType::SELECT_NODE;

	SelectNode();
	~SelectNode() override;

	vector<unique_ptr<ParsedExpression>> select_list;
	//! The FROM clause; may be null.
	unique_ptr<TableRef> from_table;
	unique_ptr<ParsedExpression> where_clause;
	GroupByNode group_by;
	unique_ptr<ParsedExpression> having;
	unique_ptr<ParsedExpression> qualify;
	AggregateHandling aggregate_handling;
	//! USING SAMPLE; may be null.
	unique_ptr<SampleOptions> sample;

public:
	const vector<unique_ptr<ParsedExpression>> &GetSelectList() const override { return select_list; }
	std::string ToString() const override;
	bool Equals(const QueryNode *other) const override;
	unique_ptr<QueryNode> Copy() const override;

	void Serialize(Serializer &serializer) const override;
	static unique_ptr<QueryNode> Deserialize(Deserializer &deserializer);
};

} // namespace vellum
