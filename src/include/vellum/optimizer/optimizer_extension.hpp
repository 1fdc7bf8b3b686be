#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/unique_ptr.hpp"

namespace vellum {

class ClientContext;
class LogicalOperator;
class Optimizer;

//! What an extension keeps for its optimizer callbacks; the extension derives from it.
struct OptimizerExtensionInfo {
	virtual ~OptimizerExtensionInfo() = default;
};

//! What an optimizer callback is given besides the plan.
struct OptimizerExtensionInput {
	ClientContext &context;
	Optimizer &optimizer;
	optional_ptr<OptimizerExtensionInfo> info;
};

//! A callback that may rewrite or replace the plan in place.
typedef void (*optimize_function_t)(OptimizerExtensionInput &input, unique_ptr<LogicalOperator> &plan);
typedef void (*pre_optimize_function_t)(OptimizerExtensionInput &input, unique_ptr<LogicalOperator> &plan);

//! An extension's hooks into the optimizer, registered in the database configuration: the
//! pre-optimize callback runs before the built-in passes and the optimize callback after them.
//! Either may be null.
class OptimizerExtension {
public:
	optimize_function_t optimize_function = nullptr;
	pre_optimize_function_t pre_optimize_function = nullptr;
	shared_ptr<OptimizerExtensionInfo> optimizer_info;
};

} // namespace vellum
