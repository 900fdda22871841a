# The Debian source package (debian/): `make debian-package-check` builds it
# with dpkg-buildpackage from a clean copy of the tree and checks it (lintian,
# the autopkgtest in a fresh Debian 12 root, a second build for the same
# bytes), and against make deb's package. make deb stays the quick CPack
# package in build/deb/.
DEBIAN_PACKAGES := $(DEB_PACKAGES) build-essential debhelper lintian mmdebstrap \
  libgtest-dev libgmock-dev libvterm-dev libmpfr-dev libgmp-dev
.PHONY: debian-package-check deps-debian
debian-package-check: deps-debian deb
	JOBS=$(JOBS) tests/packaging/check-source-package build/deb

deps-debian:
	@tools/ensure-packages $(DEBIAN_PACKAGES)

TEST_LEGS += debian-package-check
TEST_DEPS += deps-debian
