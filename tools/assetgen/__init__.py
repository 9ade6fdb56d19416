"""Drawing, sound and file-format helpers of tools/make_assets.py."""
