#pragma once

#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"

#include <memory>
#include <type_traits>
#include <utility>

namespace vellum {

template <class DATA_TYPE, class... ARGS>
unique_ptr<DATA_TYPE> make_uniq(ARGS &&...args) { // NOLINT: mirrors std::make_unique
	return unique_ptr<DATA_TYPE>(new DATA_TYPE(std::forward<ARGS>(args)...));
}

template <class DATA_TYPE, class... ARGS>
unsafe_unique_ptr<DATA_TYPE> make_unsafe_uniq(ARGS &&...args) { // NOLINT
	return unsafe_unique_ptr<DATA_TYPE>(new DATA_TYPE(std::forward<ARGS>(args)...));
}

//! An array of count value-initialised elements.
template <class DATA_TYPE>
unique_array<DATA_TYPE> make_uniq_array(size_t count) { // NOLINT
	return unique_array<DATA_TYPE>(new DATA_TYPE[count]());
}

//! An array of count default-initialised elements: no zeroing, for buffers
//! that are written before they are read.
template <class DATA_TYPE>
unsafe_unique_array<DATA_TYPE> make_unsafe_uniq_array_uninitialized(size_t count) { // NOLINT
	return unsafe_unique_array<DATA_TYPE>(new DATA_TYPE[count]);
}

template <class DATA_TYPE>
unsafe_unique_array<DATA_TYPE> make_unsafe_uniq_array(size_t count) { // NOLINT
	return unsafe_unique_array<DATA_TYPE>(new DATA_TYPE[count]());
}

template <class DATA_TYPE, class... ARGS>
shared_ptr<DATA_TYPE> make_shared_ptr(ARGS &&...args) { // NOLINT: mirrors std::make_shared
	return shared_ptr<DATA_TYPE>(std::make_shared<DATA_TYPE>(std::forward<ARGS>(args)...));
}

//! Moves ownership into a pointer of a base or derived class.
template <class TARGET, class SOURCE>
unique_ptr<TARGET> unique_ptr_cast(unique_ptr<SOURCE> source) { // NOLINT
	return unique_ptr<TARGET>(static_cast<TARGET *>(source.release()));
}

template <class TARGET, class SOURCE>
shared_ptr<TARGET> shared_ptr_cast(shared_ptr<SOURCE> source) { // NOLINT
	return shared_ptr<TARGET>(std::static_pointer_cast<TARGET, SOURCE>(source));
}

//! Raises InternalException "Assertion triggered in file ... on line ...: ..."
//! when the condition is false.
void VellumAssertInternal(bool condition, const char *condition_name, const char *file, int linenr);

} // namespace vellum

// Internal assertions: a broken invariant becomes an InternalException that
// names the file and line. Compiled out unless VELLUM_ASSERTIONS is defined;
// the condition must not have side effects.
#ifdef VELLUM_ASSERTIONS
#define D_ASSERT(condition) ::vellum::VellumAssertInternal(bool(condition), #condition, __FILE__, __LINE__)
#define D_ASSERT_IS_ENABLED
#else
#define D_ASSERT(condition)
#endif
