#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"
#include "vellum/function/cast/bound_cast_info.hpp"

namespace vellum {

class CastFunctionSet;
class ClientContext;
class DatabaseInstance;
class LogicalType;
struct DBConfig;
struct MapCastInfo;

//! What a caller of `CastFunctionSet::GetCastFunction` says about itself besides the two
//! types: the client context (unset when casting without a connection) and the position
//! of the cast in the query text (unset unless the binder inserts a cast there).
struct GetCastFunctionInput {
	explicit GetCastFunctionInput(optional_ptr<ClientContext> context_p = nullptr) : context(context_p) {}
	explicit GetCastFunctionInput(ClientContext &context_p) : context(&context_p) {}

	optional_ptr<ClientContext> context;
	optional_idx query_location;
};

//! Data registered together with a bind function; the bind function finds it in
//! `BindCastInput::info`.
struct BindCastInfo {
	virtual ~BindCastInfo() = default;

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
};

//! The first argument of every bind function.
struct BindCastInput {
	BindCastInput(CastFunctionSet &function_set_p, optional_ptr<BindCastInfo> info_p,
	              optional_ptr<ClientContext> context_p)
	    : function_set(function_set_p), info(info_p), context(context_p) {}

	//! The set being searched; nested casts bind their children through it.
	CastFunctionSet &function_set;
	//! The info registered with the bind function being called; none for the default one.
	optional_ptr<BindCastInfo> info;
	optional_ptr<ClientContext> context;
	optional_idx query_location;

	//! The cast of a child pair of types, through the same set, the same context and the
	//! same query location, so that registered casts also serve as child casts.
	BoundCastInfo GetCastFunction(const LogicalType &source, const LogicalType &target);
};

//! A bind function: the cast for (source, target), or a `BoundCastInfo` without a
//! function when it has none for the pair.
typedef BoundCastInfo (*bind_cast_function_t)(BindCastInput &input, const LogicalType &source,
                                              const LogicalType &target);

//! One entry of a set's list of bind functions.
struct BindCastFunction {
	BindCastFunction(bind_cast_function_t function_p, // NOLINT: a bare bind function converts
	                 unique_ptr<BindCastInfo> info_p = nullptr);

	bind_cast_function_t function;
	unique_ptr<BindCastInfo> info;
};

//! One registered cast: either a ready cast, handed out as a copy, or a bind function that
//! makes it; and the cost of applying it implicitly (negative: never implicitly).
struct MapCastNode {
	MapCastNode(BoundCastInfo stored_cast_p, int64_t implicit_cast_cost_p);
	MapCastNode(bind_cast_function_t bind_function_p, int64_t implicit_cast_cost_p);

	BoundCastInfo stored_cast;
	bind_cast_function_t bind_function;
	int64_t implicit_cast_cost;
};

//! The casts known to one database: which cast converts a pair of types and what an
//! implicit cast costs.
//!
//! The set tries its bind functions from the newest to the oldest and the first that
//! returns a cast wins. The oldest, installed by the constructor, is the default dispatch
//! (`DefaultCasts::GetDefaultCastFunction`). Casts registered later live in one map served
//! by one further bind function, appended at the first registration, so a registered cast
//! is always tried before the default one.
//!
//! Owned by the `DBConfig` that created it; sets made without a configuration (for value
//! and vector conversions outside a database) only ever hold the default dispatch. No
//! lock: lookups may run on many threads at once, registration (while extensions load)
//! must not overlap them.
class CastFunctionSet {
public:
	CastFunctionSet();
	explicit CastFunctionSet(DBConfig &config);
	~CastFunctionSet();
	CastFunctionSet(const CastFunctionSet &) = delete;
	CastFunctionSet &operator=(const CastFunctionSet &) = delete;

	//! The set of the context's database.
	static CastFunctionSet &Get(ClientContext &context);
	//! The set of the database.
	static CastFunctionSet &Get(DatabaseInstance &db);

	//! The cast from `source` to `target`. Equal types get the no-op cast without asking
	//! any bind function; a pair that no bind function knows gets the cast that passes NULLs
	//! and fails on the first other value. Never fails for want of a cast.
	BoundCastInfo GetCastFunction(const LogicalType &source, const LogicalType &target, GetCastFunctionInput &input);

	//! The cost of converting `source` to `target` without an explicit cast: a registered
	//! cast's cost when one is registered for the pair, else the built-in rules, except that
	//! a conversion into VARCHAR that the rules refuse costs 10000000000 while the setting
	//! `old_implicit_casting` is on (read through the context when given, else through the
	//! set's configuration). Negative: not implicitly.
	int64_t ImplicitCastCost(optional_ptr<ClientContext> context, const LogicalType &source, const LogicalType &target);
	//! The same on the set of the context's database, reading the connection's setting.
	static int64_t ImplicitCastCost(ClientContext &context, const LogicalType &source, const LogicalType &target);
	//! The same on the set of the database, reading the database-wide setting.
	static int64_t ImplicitCastCost(DatabaseInstance &db, const LogicalType &source, const LogicalType &target);

	//! Registers a cast for the pair. The first registration of an exact pair wins; a later
	//! one is dropped without a message.
	void RegisterCastFunction(const LogicalType &source, const LogicalType &target, MapCastNode node);
	void RegisterCastFunction(const LogicalType &source, const LogicalType &target, BoundCastInfo function,
	                          int64_t implicit_cast_cost);
	void RegisterCastFunction(const LogicalType &source, const LogicalType &target, bind_cast_function_t bind_function,
	                          int64_t implicit_cast_cost);

private:
	optional_ptr<DBConfig> config;
	//! Oldest first; entry 0 is the default dispatch.
	vector<BindCastFunction> bind_functions;
	//! The registered casts, owned by the `info` of the entry that serves them; unset until
	//! the first registration.
	optional_ptr<MapCastInfo> map_info;
};

} // namespace vellum
