#pragma once

#include "vellum/common/enums/explain_format.hpp"
#include "vellum/common/enums/logical_operator_type.hpp"
#include "vellum/common/exception.hpp"
#include "vellum/common/insertion_order_preserving_map.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/planner/column_binding.hpp"
#include "vellum/planner/expression.hpp"

#include <string>

namespace vellum {

class ClientContext;
class Deserializer;
class Serializer;

//! A node of a logical plan. A plan is a strict tree: every node owns its children and its
//! expressions. Columns are identified across the whole plan by ColumnBindings. Built,
//! rewritten and read by the one thread that plans a statement.
class LogicalOperator {
public:
	explicit LogicalOperator(LogicalOperatorType type);
	LogicalOperator(LogicalOperatorType type, vector<unique_ptr<Expression>> expressions);
	virtual ~LogicalOperator();

	//! The operator kind; fixed at construction.
	LogicalOperatorType type;
	vector<unique_ptr<LogicalOperator>> children;
	//! The principal expression list; its meaning is the subclass's.
	vector<unique_ptr<Expression>> expressions;
	//! The output types, filled by ResolveOperatorTypes.
	vector<LogicalType> types;
	//! The cached row estimate; meaningful when has_estimated_cardinality is set.
	idx_t estimated_cardinality;
	bool has_estimated_cardinality;

public:
	//! The bindings of the output columns, in output order; (0, 0) in the base.
	virtual vector<ColumnBinding> GetColumnBindings();
	//! The display name of the operator kind.
	virtual std::string GetName() const;
	//! The EXPLAIN entries: "Expressions" (the names of `expressions`, one per line) and the
	//! estimate when one is cached.
	virtual InsertionOrderPreservingMap<std::string> ParamsToString() const;
	//! The subtree rendered in the format. NotImplementedException for a format the renderers
	//! do not support.
	virtual std::string ToString(ExplainFormat format = ExplainFormat::DEFAULT) const;
	virtual void Verify(ClientContext &context);
	//! The cached estimate, else the largest estimate of the children (0 without children),
	//! which is then cached.
	virtual idx_t EstimateCardinality(ClientContext &context);
	//! Writes "type" and "children"; subclasses add their own properties from 200 on.
	virtual void Serialize(Serializer &serializer) const;
	//! A copy of the subtree through a serialization round trip; it keeps every table index and
	//! shares nothing with this tree. NotImplementedException when part of the tree cannot be
	//! serialized.
	virtual unique_ptr<LogicalOperator> Copy(ClientContext &context) const;
	virtual bool RequireOptimizer() const { return true; }
	virtual bool SupportSerialization() const { return true; }
	//! Whether the operator filters its child's columns through a projection map.
	virtual bool HasProjectionMap() const { return false; }
	//! The table indexes the operator introduces.
	virtual vector<idx_t> GetTableIndex() const;

	//! Reads one whole operator, its children first. SerializationException "Unsupported type for
	//! deserialization of LogicalOperator!" for a kind without a reader.
	static unique_ptr<LogicalOperator> Deserialize(Deserializer &deserializer);

	void AddChild(unique_ptr<LogicalOperator> child);
	//! Recomputes `types` for the whole subtree, bottom-up.
	void ResolveOperatorTypes();
	void SetEstimatedCardinality(idx_t estimated_cardinality);
	//! Adds "__estimated_cardinality__" when an estimate is cached.
	void SetParamsEstimatedCardinality(InsertionOrderPreservingMap<std::string> &result) const;

	//! (table_index, 0) ... (table_index, column_count - 1).
	static vector<ColumnBinding> GenerateColumnBindings(idx_t table_index, idx_t column_count);
	//! The bindings selected by the map (all of them for an empty map). InternalException for a
	//! position outside the list.
	static vector<ColumnBinding> MapBindings(const vector<ColumnBinding> &bindings,
	                                         const vector<idx_t> &projection_map);
	static vector<LogicalType> MapTypes(const vector<LogicalType> &types, const vector<idx_t> &projection_map);
	//! "{#[0.0], #[3.1]}".
	static std::string ColumnBindingsToString(const vector<ColumnBinding> &bindings);
	void PrintColumnBindings();
	void Print();

	//! The operator as its subclass. InternalException "Failed to cast logical operator to type -
	//! logical operator type mismatch" when a single-kind subclass does not match.
	template <class TARGET>
	TARGET &Cast() {
		if (TARGET::TYPE != LogicalOperatorType::LOGICAL_INVALID && type != TARGET::TYPE) {
			ThrowCastMismatch();
		}
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		if (TARGET::TYPE != LogicalOperatorType::LOGICAL_INVALID && type != TARGET::TYPE) {
			ThrowCastMismatch();
		}
		return static_cast<const TARGET &>(*this);
	}

protected:
	//! Fills `types` from the operator's own state and its children's types.
	virtual void ResolveTypes() = 0;

private:
	[[noreturn]] static void ThrowCastMismatch();
};

//! Whether the operator and every operator below it support serialization; the children are
//! asked first and the first false answer ends the walk.
bool OperatorSupportsSerialization(LogicalOperator &op);

} // namespace vellum
