// The default allocator, character tables, the version and type names.
#include "yyjson_internal.hpp"

#include <cstdlib>

namespace yyjson_impl {

namespace {

void *DefaultMalloc(void *, size_t size) {
	return std::malloc(size);
}

void *DefaultRealloc(void *, void *ptr, size_t, size_t size) {
	return std::realloc(ptr, size);
}

void DefaultFree(void *, void *ptr) {
	std::free(ptr);
}

const yyjson_alc DEFAULT_ALLOCATOR = {DefaultMalloc, DefaultRealloc, DefaultFree, nullptr};

} // namespace

// tab, line feed, carriage return and space
extern const bool WHITESPACE[256] = {
    false, false, false, false, false, false, false, false, false, true,  true,  false, false, true,  false, false,
    false, false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,
    true,  false, false, false, false, false, false, false, false, false, false, false, false, false, false, false,
};

const yyjson_alc &ResolveAllocator(const yyjson_alc *alc) {
	return alc ? *alc : DEFAULT_ALLOCATOR;
}

bool AllocatorIsValid(const yyjson_alc &alc) {
	return alc.malloc && alc.realloc && alc.free;
}

} // namespace yyjson_impl

extern "C" uint32_t yyjson_version(void) {
	return YYJSON_VERSION_HEX;
}

namespace {

const char *TypeDescription(uint8_t tag) {
	switch (tag) {
	case YYJSON_TYPE_RAW:
		return "raw";
	case YYJSON_TYPE_NULL:
		return "null";
	case YYJSON_TYPE_STR:
	case YYJSON_TYPE_STR | YYJSON_SUBTYPE_NOESC:
		return "string";
	case YYJSON_TYPE_ARR:
		return "array";
	case YYJSON_TYPE_OBJ:
		return "object";
	case YYJSON_TYPE_BOOL | YYJSON_SUBTYPE_TRUE:
		return "true";
	case YYJSON_TYPE_BOOL | YYJSON_SUBTYPE_FALSE:
		return "false";
	case YYJSON_TYPE_NUM | YYJSON_SUBTYPE_UINT:
		return "uint";
	case YYJSON_TYPE_NUM | YYJSON_SUBTYPE_SINT:
		return "sint";
	case YYJSON_TYPE_NUM | YYJSON_SUBTYPE_REAL:
		return "real";
	default:
		return "unknown";
	}
}

} // namespace

extern "C" const char *yyjson_get_type_desc(yyjson_val *val) {
	return TypeDescription(yyjson_get_tag(val));
}

extern "C" const char *yyjson_mut_get_type_desc(yyjson_mut_val *val) {
	return TypeDescription(yyjson_mut_get_tag(val));
}
