#pragma once

#include "vellum/common/types.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <functional>

namespace vellum {

class ClientContext;
class DatabaseInstance;
class Expression;
enum class CollationType : uint8_t;

//! One collation rule: rewrites the expression in place so that comparing the rewritten values
//! byte-wise gives the order the type or collation defines. Returns false, leaving the
//! expression alone, when the rule does not concern the type.
using collation_callback_t =
    std::function<bool(ClientContext &context, unique_ptr<Expression> &source, const LogicalType &sql_type,
                       CollationType type)>;

struct CollationCallback {
	explicit CollationCallback(collation_callback_t try_push_collation)
	    : try_push_collation(std::move(try_push_collation)) {}

	collation_callback_t try_push_collation;
};

//! The collation rules of a database, tried in registration order: VARCHAR collations, TIME WITH
//! TIME ZONE, INTERVAL, then those registered later. Filled when the configuration is built
//! and only read afterwards, without a lock, by the binders of all connections; a rule
//! registered after start-up must be added before any query is bound.
class CollationBinding {
public:
	CollationBinding();

	static CollationBinding &Get(ClientContext &context);
	static CollationBinding &Get(DatabaseInstance &db);

	void RegisterCollation(CollationCallback callback);
	//! True as soon as one rule rewrote the expression.
	bool PushCollation(ClientContext &context, unique_ptr<Expression> &source, const LogicalType &sql_type,
	                   CollationType type) const;

private:
	vector<CollationCallback> collations;
};

//! The built-in rules. The VARCHAR rule throws the catalog's error for an unknown collation,
//! CatalogException "%s is not an %s" for an entry that is no collation and BinderException
//! "Cannot combine collation types \"%s\" and \"%s\"" for two non-combinable ones.
bool PushVarcharCollation(ClientContext &context, unique_ptr<Expression> &source, const LogicalType &sql_type,
                          CollationType type);
bool PushTimeTZCollation(ClientContext &context, unique_ptr<Expression> &source, const LogicalType &sql_type,
                         CollationType type);
bool PushIntervalCollation(ClientContext &context, unique_ptr<Expression> &source, const LogicalType &sql_type,
                           CollationType type);

} // namespace vellum
