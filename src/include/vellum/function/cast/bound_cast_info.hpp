#pragma once

#include "vellum/common/optional_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"

namespace vellum {

class ClientContext;
class Vector;
struct CastParameters;
struct FunctionLocalState;

//! Data bound once for one pair of types and read, never written, while the cast runs
//! (child casts of nested types, enum dictionaries, ...). Owned by the `BoundCastInfo`
//! that carries it.
struct BoundCastData {
	virtual ~BoundCastData() = default;

	//! An equal, independent copy; child casts are copied deeply.
	virtual unique_ptr<BoundCastData> Copy() const = 0;

	template <class TARGET>
	TARGET &Cast() {
		return static_cast<TARGET &>(*this);
	}
	template <class TARGET>
	const TARGET &Cast() const {
		return static_cast<const TARGET &>(*this);
	}
};

//! What a local-state initializer receives: the client context (when the cast runs
//! under one) and the bound data of the cast whose state is made.
struct CastLocalStateParameters {
	CastLocalStateParameters(optional_ptr<ClientContext> context_p, optional_ptr<BoundCastData> bound_data_p)
	    : context(context_p), bound_data(bound_data_p) {}
	//! The parameters of a child cast's initializer: the parent's context, the child's data.
	CastLocalStateParameters(CastLocalStateParameters &parent, optional_ptr<BoundCastData> bound_data_p)
	    : context(parent.context), bound_data(bound_data_p) {}

	optional_ptr<ClientContext> context;
	optional_ptr<BoundCastData> bound_data;
};

//! A cast function: converts `count` rows of `source` (any vector form) into `result`,
//! a vector of the target type. Returns true when every row converted; how a failed row
//! was reported (an exception, or a message in the error slot with the row made NULL)
//! is decided by the parameters.
typedef bool (*cast_function_t)(Vector &source, Vector &result, idx_t count, CastParameters &parameters);
//! Makes the per-thread state of a cast, or returns none.
typedef unique_ptr<FunctionLocalState> (*init_cast_local_state_t)(CastLocalStateParameters &parameters);

//! A chosen cast: the function, the data bound for the pair of types and the optional
//! initializer of per-thread state. Without a function it means "no cast found". Moves
//! but does not copy implicitly: `Copy` makes a deep copy.
struct BoundCastInfo {
	BoundCastInfo(cast_function_t function_p = nullptr, // NOLINT: a bare cast function converts
	              unique_ptr<BoundCastData> bound_data_p = nullptr,
	              init_cast_local_state_t init_local_state_p = nullptr);
	BoundCastInfo(BoundCastInfo &&other) noexcept = default;
	BoundCastInfo &operator=(BoundCastInfo &&other) noexcept = default;
	BoundCastInfo(const BoundCastInfo &) = delete;
	BoundCastInfo &operator=(const BoundCastInfo &) = delete;
	~BoundCastInfo();

	cast_function_t function;
	init_cast_local_state_t init_local_state;
	unique_ptr<BoundCastData> bound_data;

	//! Same function and initializer, the bound data copied by its `Copy`.
	BoundCastInfo Copy() const;
};

} // namespace vellum
