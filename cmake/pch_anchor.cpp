// Empty unit: gives the shared precompiled headers a target to be built in.
