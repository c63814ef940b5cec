// AddressSanitizer's options for the test programs that show web pages
// (CMakeLists.txt adds this file to them in a build with that sanitizer).
//
// A third-party finding, not ours: Qt WebEngine's own library
// (libQt6WebEngineCore, built without the sanitizers) allocates objects and
// frees them with a sized delete of another size, which AddressSanitizer
// reports as new-delete-type-mismatch, both stacks inside that library, and
// ends the program on. A suppression file cannot name a library for that
// check, so these programs alone leave it out; every other check stays on in
// them, and every other test program keeps this one too. ASAN_OPTIONS still
// decides whatever it names.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
