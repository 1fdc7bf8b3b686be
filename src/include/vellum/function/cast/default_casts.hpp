#pragma once

#include "vellum/common/typedefs.hpp"
#include "vellum/function/cast/bound_cast_info.hpp"

namespace vellum {

class LogicalType;
class Vector;
struct BindCastInput;
struct CastParameters;

//! The built-in casts. `GetDefaultCastFunction` is the bind function that every
//! `CastFunctionSet` holds from its construction: it looks at the few targets that take
//! any source (VARIANT, UNION) and otherwise hands the pair to the switch of the source
//! type, which picks the kernel for the target. Pairs without a conversion bind to
//! `TryVectorNullCast`. Everything here is stateless and may run on any thread.
struct DefaultCasts {
	//! The default bind function. Decides by type ids alone and never fails: a pair it
	//! cannot place gets a `BoundCastInfo` without a function.
	static BoundCastInfo GetDefaultCastFunction(BindCastInput &input, const LogicalType &source,
	                                            const LogicalType &target);

	//! Equal types: the result references the source. The type ids must match (the
	//! reference raises its internal error otherwise).
	static bool NopCast(Vector &source, Vector &result, idx_t count, CastParameters &parameters);
	//! Same value layout: the result shares the source's data and validity under its own type.
	static bool ReinterpretCast(Vector &source, Vector &result, idx_t count, CastParameters &parameters);
	//! The cast of a pair of types that has no conversion: NULLs convert, anything else
	//! is reported once with "Unimplemented type for cast (SOURCE -> TARGET)" through
	//! `HandleCastError::AssignError`. The result becomes a constant NULL either way.
	//! Returns false when one of the first `count` rows was not NULL.
	static bool TryVectorNullCast(Vector &source, Vector &result, idx_t count, CastParameters &parameters);

	// The per-source switches: each a bind function that picks the kernel by the target
	// type id. A target a switch does not know gets `TryVectorNullCast` (the POINTER switch:
	// no function at all).
	static BoundCastInfo NumericCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target);
	static BoundCastInfo DecimalCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target);
	static BoundCastInfo DateCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target);
	static BoundCastInfo TimeCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target);
	static BoundCastInfo TimeNsCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target);
	static BoundCastInfo TimeTzCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target);
	static BoundCastInfo TimestampCastSwitch(BindCastInput &input, const LogicalType &source,
	                                         const LogicalType &target);
	static BoundCastInfo TimestampNsCastSwitch(BindCastInput &input, const LogicalType &source,
	                                           const LogicalType &target);
	static BoundCastInfo TimestampMsCastSwitch(BindCastInput &input, const LogicalType &source,
	                                           const LogicalType &target);
	static BoundCastInfo TimestampSecCastSwitch(BindCastInput &input, const LogicalType &source,
	                                            const LogicalType &target);
	static BoundCastInfo TimestampTzCastSwitch(BindCastInput &input, const LogicalType &source,
	                                           const LogicalType &target);
	static BoundCastInfo IntervalCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target);
	static BoundCastInfo StringCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target);
	static BoundCastInfo BlobCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target);
	static BoundCastInfo BitCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target);
	static BoundCastInfo BignumCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target);
	static BoundCastInfo PointerCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target);
	static BoundCastInfo UUIDCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target);
	static BoundCastInfo StructCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target);
	static BoundCastInfo ListCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target);
	static BoundCastInfo ArrayCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target);
	static BoundCastInfo MapCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target);
	static BoundCastInfo UnionCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target);
	static BoundCastInfo EnumCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target);
	static BoundCastInfo VariantCastSwitch(BindCastInput &input, const LogicalType &source, const LogicalType &target);

	// Target rules, consulted before the source switches.
	//! Any source into a UNION.
	static BoundCastInfo ImplicitToUnionCast(BindCastInput &input, const LogicalType &source,
	                                         const LogicalType &target);
	//! Any source into VARIANT; always returns a cast.
	static BoundCastInfo ImplicitToVariantCast(BindCastInput &input, const LogicalType &source,
	                                           const LogicalType &target);
};

//! The casts of a numeric source of value type SRC (bool, the integers, hugeint_t,
//! uhugeint_t, float, double), by the target's type id: the numeric targets with their
//! range checks, DECIMAL, VARCHAR and BIT; any other target gets `TryVectorNullCast`.
//! Instantiated one group of sources per file (numeric_casts_*.cpp).
template <class SRC>
BoundCastInfo InternalNumericCastSwitch(const LogicalType &source, const LogicalType &target);

//! The casts of a VARCHAR source into BOOLEAN and the numeric types (strict parsing under the
//! parameters' strict flag), and into the date, time, timestamp and interval types; a target
//! outside these groups gets no function.
BoundCastInfo StringToNumberCast(const LogicalType &target);
BoundCastInfo StringToTemporalCast(const LogicalType &target);

//! The casts of a DECIMAL source into BOOLEAN and the numeric types, rounding half away from
//! zero; a target outside them gets no function.
BoundCastInfo DecimalToNumberCast(const LogicalType &source, const LogicalType &target);
//! The rescaling casts of a DECIMAL source into another DECIMAL, by the source's storage.
BoundCastInfo DecimalToDecimalCast(const LogicalType &source, const LogicalType &target);

//! The cast from the NULL type: the result becomes a constant NULL; the source is not read.
bool NullTypeCast(Vector &source, Vector &result, idx_t count, CastParameters &parameters);
//! AGGREGATE_STATE to BLOB shares the bytes; any other target raises TypeMismatchException
//! when run, also under TRY semantics.
bool AggregateStateToBlobCast(Vector &source, Vector &result, idx_t count, CastParameters &parameters);

} // namespace vellum
