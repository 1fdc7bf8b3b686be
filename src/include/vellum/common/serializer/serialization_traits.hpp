#pragma once

#include "vellum/common/optional_idx.hpp"
#include "vellum/common/shared_ptr.hpp"
#include "vellum/common/typedefs.hpp"
#include "vellum/common/unique_ptr.hpp"
#include "vellum/common/vector.hpp"

#include <map>
#include <queue>
#include <set>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace vellum {

class Serializer;
class Deserializer;
class Value;
template <typename V>
class InsertionOrderPreservingMap;

//! The number that tags a property inside a serialized object.
using field_id_t = uint16_t;
//! The field id that ends an object in the binary encoding; never a property's id.
constexpr field_id_t MESSAGE_TERMINATOR_FIELD_ID = 0xFFFF;

// Compile-time classification of the value kinds the property writers and
// readers handle. Each kind is recognised by its own trait so that the
// writers can pick the encoding with `if constexpr` and no runtime cost.

template <class T, class = void>
struct has_serialize : std::false_type {};
template <class T>
struct has_serialize<T, std::void_t<decltype(std::declval<const T &>().Serialize(std::declval<Serializer &>()))>>
    : std::true_type {};

template <class T, class = void>
struct has_deserialize : std::false_type {};
template <class T>
struct has_deserialize<T, std::void_t<decltype(T::Deserialize(std::declval<Deserializer &>()))>> : std::true_type {};

template <class T>
struct is_unique_ptr : std::false_type {};
template <class T, class DELETER, bool SAFE>
struct is_unique_ptr<unique_ptr<T, DELETER, SAFE>> : std::true_type {
	using ELEMENT_TYPE = T;
};

template <class T>
struct is_shared_ptr : std::false_type {};
template <class T, bool SAFE>
struct is_shared_ptr<shared_ptr<T, SAFE>> : std::true_type {
	using ELEMENT_TYPE = T;
};

template <class T>
struct is_vector : std::false_type {};
template <class T, bool SAFE>
struct is_vector<vector<T, SAFE>> : std::true_type {
	using ELEMENT_TYPE = T;
};
template <class T, class ALLOCATOR>
struct is_vector<std::vector<T, ALLOCATOR>> : std::true_type {
	using ELEMENT_TYPE = T;
};

template <class T>
struct is_set : std::false_type {};
template <class T, class COMPARE, class ALLOCATOR>
struct is_set<std::set<T, COMPARE, ALLOCATOR>> : std::true_type {
	using ELEMENT_TYPE = T;
};
template <class T, class HASH, class EQUAL, class ALLOCATOR>
struct is_set<std::unordered_set<T, HASH, EQUAL, ALLOCATOR>> : std::true_type {
	using ELEMENT_TYPE = T;
};

template <class T>
struct is_map : std::false_type {};
template <class K, class V, class COMPARE, class ALLOCATOR>
struct is_map<std::map<K, V, COMPARE, ALLOCATOR>> : std::true_type {
	using KEY_TYPE = K;
	using VALUE_TYPE = V;
};
template <class K, class V, class HASH, class EQUAL, class ALLOCATOR>
struct is_map<std::unordered_map<K, V, HASH, EQUAL, ALLOCATOR>> : std::true_type {
	using KEY_TYPE = K;
	using VALUE_TYPE = V;
};

template <class T>
struct is_insertion_preserving_map : std::false_type {};
template <class V>
struct is_insertion_preserving_map<InsertionOrderPreservingMap<V>> : std::true_type {
	using KEY_TYPE = std::string;
	using VALUE_TYPE = V;
};

template <class T>
struct is_pair : std::false_type {};
template <class FIRST, class SECOND>
struct is_pair<std::pair<FIRST, SECOND>> : std::true_type {
	using FIRST_TYPE = FIRST;
	using SECOND_TYPE = SECOND;
};

template <class T>
struct is_priority_queue : std::false_type {};
template <class T, class CONTAINER, class COMPARE>
struct is_priority_queue<std::priority_queue<T, CONTAINER, COMPARE>> : std::true_type {
	using ELEMENT_TYPE = T;
};

//! Column and row position wrappers (LogicalIndex, PhysicalIndex and the
//! like): a struct whose one meaningful member is an idx_t `index` and that
//! is built from an idx_t. They are written as the bare number.
template <class T, class = void>
struct is_index_wrapper : std::false_type {};
template <class T>
struct is_index_wrapper<T, std::enable_if_t<std::is_class<T>::value && !has_serialize<T>::value &&
                                            std::is_same<decltype(std::declval<T &>().index), idx_t>::value &&
                                            std::is_constructible<T, idx_t>::value>> : std::true_type {};

template <class T>
struct serialization_dependent_false : std::false_type {};

//! The defaults of properties written with WritePropertyWithDefault and read
//! with ReadPropertyWithDefault: what a property holds when the data leaves
//! it out.
struct SerializationDefaultValue {
	//! The implicit default of a kind: the empty string, false, 0, the enum
	//! member numbered 0, a null pointer, an empty container, an unset
	//! optional index.
	template <class T>
	static T GetDefault() {
		static_assert(IsSupported<T>(), "this kind has no implicit default; pass an explicit default instead");
		if constexpr (is_index_wrapper<T>::value) {
			return T(idx_t(0));
		} else {
			return T();
		}
	}

	template <class T>
	static bool IsDefault(const T &value) {
		static_assert(IsSupported<T>(), "this kind has no implicit default; pass an explicit default instead");
		if constexpr (std::is_enum<T>::value || std::is_arithmetic<T>::value) {
			return value == T();
		} else if constexpr (is_unique_ptr<T>::value || is_shared_ptr<T>::value) {
			return !value;
		} else if constexpr (std::is_same<T, optional_idx>::value) {
			return !value.IsValid();
		} else if constexpr (is_index_wrapper<T>::value) {
			return value.index == 0;
		} else {
			return value.empty();
		}
	}

	//! Whether a value equals an explicit default the class chose.
	template <class T>
	static bool Equals(const T &value, const T &default_value) {
		return value == default_value;
	}
	//! Values compare as NOT DISTINCT FROM, so that a NULL equals a NULL default
	//! instead of raising the NULL comparison error.
	static bool Equals(const Value &value, const Value &default_value);

private:
	template <class T>
	static constexpr bool IsSupported() {
		return std::is_enum<T>::value || std::is_arithmetic<T>::value || is_unique_ptr<T>::value ||
		       is_shared_ptr<T>::value || std::is_same<T, optional_idx>::value || is_index_wrapper<T>::value ||
		       std::is_same<T, std::string>::value || is_vector<T>::value || is_set<T>::value || is_map<T>::value ||
		       is_insertion_preserving_map<T>::value;
	}
};

} // namespace vellum
