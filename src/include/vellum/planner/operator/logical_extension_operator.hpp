#pragma once

#include "vellum/planner/logical_operator.hpp"

namespace vellum {

class ClientContext;
class ColumnBindingResolver;
class PhysicalOperator;
class PhysicalPlanGenerator;

//! A logical operator supplied by an extension: it plans itself into physical operators and may
//! resolve its own column references.
//!
//! So far the planning and resolution hooks; the stored form and the registry of extension
//! operators come with operator extensions.
class LogicalExtensionOperator : public LogicalOperator {
public:
	static constexpr const LogicalOperatorType TYPE = LogicalOperatorType::LOGICAL_EXTENSION_OPERATOR;

	LogicalExtensionOperator();
	explicit LogicalExtensionOperator(vector<unique_ptr<Expression>> expressions);
	~LogicalExtensionOperator() override;

	//! Creates the operator's physical operators in the generator's plan (PhysicalPlan::Make)
	//! and returns the top one.
	virtual PhysicalOperator &CreatePlan(ClientContext &context, PhysicalPlanGenerator &generator) = 0;
	//! Resolves the column references of the operator and its children and sets `bindings` to
	//! what its parent reads. By default: the children, then `expressions`, then the operator's
	//! own bindings.
	virtual void ResolveColumnBindings(ColumnBindingResolver &resolver, vector<ColumnBinding> &bindings);
};

} // namespace vellum
