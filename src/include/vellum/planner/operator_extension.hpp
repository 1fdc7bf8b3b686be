#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/planner/bound_statement.hpp"

#include <string>

namespace vellum {

class Binder;
class ClientContext;
class SQLStatement;

//! The information object an operator extension keeps for its bind function.
struct OperatorExtensionInfo {
	virtual ~OperatorExtensionInfo() = default;
};

//! Binds a statement the binder could not; a result with a plan means the extension planned it.
typedef BoundStatement (*bind_function_t)(ClientContext &context, Binder &binder, OperatorExtensionInfo *info,
                                          SQLStatement &statement);

//! An extension that plans statements through its own logical operators. Registered in the
//! database configuration, which owns it; read by planners of every connection.
//!
//! So far the bind hook the planner calls; reading stored extension operators comes with them.
class OperatorExtension {
public:
	virtual ~OperatorExtension() = default;

	bind_function_t Bind = nullptr;
	shared_ptr<OperatorExtensionInfo> operator_info;

	virtual std::string GetName() = 0;
};

} // namespace vellum
