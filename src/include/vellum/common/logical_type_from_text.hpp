#pragma once

#include "vellum/common/types.hpp"

#include <string>

namespace vellum {

class ClientContext;

//! A type written as SQL text ("INTEGER", "DECIMAL(10,2)", "INTEGER[]", "STRUCT(a INT)", a user
//! type's name), parsed with the SQL parser; user types stay unresolved (id USER). "null" gives
//! the NULL type. InvalidInputException with suggested type names for text that does not parse.
LogicalType TransformStringToLogicalType(const std::string &text);
//! The same with every user type resolved through the context's catalog; CatalogException for
//! an unknown name or one that names no type.
LogicalType TransformStringToLogicalType(const std::string &text, ClientContext &context);
//! The type with every user type inside it replaced by the type the catalog stores.
LogicalType GetUserTypeRecursive(const LogicalType &type, ClientContext &context);

} // namespace vellum
