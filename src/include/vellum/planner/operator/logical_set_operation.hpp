#pragma once

#include "vellum/planner/logical_operator.hpp"

namespace vellum {

//! UNION, EXCEPT or INTERSECT (the operator type) of the left and the right child.
class LogicalSetOperation : public LogicalOperator {
public:
	//! Stands for three operator kinds; Cast does not check the kind.
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_INVALID;

	//! InternalException for a type that is not a set operation.
	LogicalSetOperation(idx_t table_index, idx_t column_count, unique_ptr<LogicalOperator> top,
	                    unique_ptr<LogicalOperator> bottom, LogicalOperatorType type, bool setop_all,
	                    bool allow_out_of_order = true);
	//! For the reader: no children yet.
	LogicalSetOperation(idx_t table_index, idx_t column_count, LogicalOperatorType type, bool setop_all,
	                    bool allow_out_of_order);

	idx_t table_index;
	idx_t column_count;
	//! The ALL form.
	bool setop_all;
	//! The result may come out in any order.
	bool allow_out_of_order;

public:
	vector<ColumnBinding> GetColumnBindings() override;
	vector<idx_t> GetTableIndex() const override;
	//! 200 "table_index", 201 "column_count", 202 "setop_all", 203 "allow_out_of_order".
	void Serialize(Serializer &serializer) const override;
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

protected:
	//! The first child's types.
	void ResolveTypes() override;
};

} // namespace vellum
