/*
 * Defines the storage for the class-wide static normal context object.
 */
#include <maya/MDGContext.h>

// Default-constructed once here, since a static member needs one out-of-class definition.
MDGContext MDGContext::fsNormal;
